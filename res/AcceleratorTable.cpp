/*
 * Holds the main window's keys and the commands without a menu item as constant arrays, handed out
 * as spans over static storage that callers neither own nor free.
 */
#include "res/AcceleratorTable.h"

#include "res/ResourceIds.h"

namespace {

// One id may fill several rows, so a search by id must not stop at the first: ID_EDIT_UNDO has
// Ctrl+Z and Alt+Backspace.
constexpr AcceleratorEntry kMainAccelerators[] = {
    {Qt::CTRL | Qt::Key_N, ID_FILE_NEW},
    {Qt::CTRL | Qt::Key_O, ID_FILE_OPEN},
    {Qt::CTRL | Qt::Key_S, ID_FILE_SAVE},
    {Qt::CTRL | Qt::Key_P, ID_FILE_PRINT},
    {Qt::CTRL | Qt::Key_Z, ID_EDIT_UNDO},
    {Qt::CTRL | Qt::Key_X, ID_EDIT_CUT},
    {Qt::CTRL | Qt::Key_C, ID_EDIT_COPY},
    {Qt::CTRL | Qt::Key_V, ID_EDIT_PASTE},
    {Qt::ALT | Qt::Key_Backspace, ID_EDIT_UNDO},
    {Qt::SHIFT | Qt::Key_Delete, ID_EDIT_CUT},
    {Qt::CTRL | Qt::Key_Insert, ID_EDIT_COPY},
    {Qt::SHIFT | Qt::Key_Insert, ID_EDIT_PASTE},
    {QKeyCombination(Qt::Key_F6), ID_NEXT_PANE},
    {Qt::SHIFT | Qt::Key_F6, ID_PREV_PANE},
};

constexpr int kCommandsWithoutMenuItem[] = {
    ID_FILE_PRINT_DIRECT, ID_EDIT_UNDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_NEXT_PANE, ID_PREV_PANE,
};

}  // namespace

std::span<const AcceleratorEntry> MainAccelerators()
{
    return kMainAccelerators;
}

std::span<const int> CommandsWithoutMenuItem()
{
    return kCommandsWithoutMenuItem;
}
