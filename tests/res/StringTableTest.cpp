/*
 * Checks two lookups in the string table: a command id to its prompt, and an errno value with a
 * path to the message shown for it.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "res/StringTable.h"

namespace {

TEST(StringTable, PromptsStopAtTheFirstLineFeed)
{
    EXPECT_EQ(CommandPrompt(ID_FILE_NEW), QStringLiteral("Создать новый документ"));
    EXPECT_EQ(CommandPrompt(ID_FILE_PRINT_SETUP), QStringLiteral("Выбрать принтер и его параметры"));
    EXPECT_EQ(CommandPrompt(ID_PARAMETERS), QString());  // a command without a string
    EXPECT_EQ(CommandPrompt(AFX_IDS_PREVIEW_CLOSE), QStringLiteral("Выйти из режима предварительного просмотра"));
}

TEST(StringTable, FileErrorsNameTheCauseAndThePath)
{
    // EACCES and EROFS share one text, and EXDEV shows the general message for a code without its
    // own.
    const struct {
        int error;
        const char* text;
    } cases[] = {
        {ENOENT, "/tmp/x was not found."},
        {EACCES, "Access to /tmp/x was denied."},
        {EROFS, "Access to /tmp/x was denied."},
        {ENOSPC, "Disk full while accessing /tmp/x."},
        {EIO, "A hardware I/O error was reported while accessing /tmp/x."},
        {EXDEV, "An unknown error occurred while accessing /tmp/x."},
    };
    // The error number is printed on failure, since the loop's line is the same for every case.
    for (const auto& c : cases)
        EXPECT_EQ(FileErrorText(c.error, QStringLiteral("/tmp/x")), QString::fromUtf8(c.text)) << c.error;
}

}  // namespace
