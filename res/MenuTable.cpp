/*
 * Describes the menu bar as one flat constant array in display order, where nesting comes only
 * from pairs of Popup and EndPopup rows.
 */
#include "res/MenuTable.h"

#include "res/ResourceIds.h"

namespace {

using enum MenuEntryKind;

// "Ctrl+S" here is just text; the key itself is a row of kMainAccelerators, so change the two
// together.
constexpr MenuEntry kMainMenu[] = {
    {Popup, 0, "&Файл"},
    {Command, ID_FILE_NEW, "Созд&ать\tCtrl+N"},
    {Command, ID_FILE_OPEN, "&Открыть...\tCtrl+O"},
    {Command, ID_FILE_SAVE, "&Сохранить\tCtrl+S"},
    {Command, ID_FILE_SAVE_AS, "Сохранить &как..."},
    {Separator, 0, ""},
    {Command, ID_FILE_PAGE_SETUP, "Параметры страницы"},
    {Command, ID_FILE_PRINT, "&Печать...\tCtrl+P"},
    {Command, ID_FILE_PRINT_PREVIEW, "Пред&варительный просмотр"},
    {Command, ID_FILE_PRINT_SETUP, "Установки принтера"},
    {Separator, 0, ""},
    {Command, ID_APP_EXIT, "В&ыход"},
    {EndPopup, 0, ""},
    {Command, ID_PARAMETERS, "Параметры"},
    {Popup, 0, "&?"},
    {Command, ID_APP_ABOUT, "&О программе..."},
    {EndPopup, 0, ""},
};

}  // namespace

std::span<const MenuEntry> MainMenuEntries()
{
    return kMainMenu;
}
