/*
 * Checks the pure name rules of a document: the title taken from a path, the name proposed by Save
 * As, and the full path with its comparison. The tables pair each input with the expected text,
 * converted from UTF-8 on both sides.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "app/document/DocumentNames.h"

namespace {

TEST(DocumentNames, TheTitleIsTheFileNameWithItsExtension)
{
    const struct {
        const char* path;
        const char* title;
    } cases[] = {
        {"/home/u/chart.llc", "chart.llc"},
        {"/home/u/archive.tar.gz", "archive.tar.gz"},
        {"/home/u/plain", "plain"},
        {"/home/u/.hidden", ".hidden"},
        {"/home/u/Отчёт.txt", "Отчёт.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DocumentFileTitle(QString::fromUtf8(c.path)), QString::fromUtf8(c.title)) << c.path;
}

TEST(DocumentNames, SaveAsProposesThePathOrTheTitleCutBeforeAPathCharacter)
{
    // A path name wins over the title and is proposed whole. Without one, the title is cut at the
    // first colon, slash or backslash: "a/b:c" gives "a", and ":leading" is cut at its first
    // character and gives an empty name.
    const struct {
        const char* pathName;
        const char* title;
        const char* proposed;
    } cases[] = {
        {"", "Untitled", "Untitled"},
        {"/tmp/a b.txt", "a b.txt", "/tmp/a b.txt"},
        {"", "Report: May", "Report"},
        {"", "left/right", "left"},
        {"", "left\\right", "left"},
        {"", "a/b:c", "a"},
        {"", ":leading", ""},
        {"", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProposedSaveAsName(QString::fromUtf8(c.pathName), QString::fromUtf8(c.title)),
                  QString::fromUtf8(c.proposed))
            << c.title;
}

TEST(DocumentNames, FullPathsComeFromTheCurrentFolderAndKeepTheirCase)
{
    const auto here = QDir::currentPath();
    EXPECT_EQ(DocumentFullPath("x.dat"), here + "/x.dat");
    EXPECT_EQ(DocumentFullPath("./sub/../x.dat"), here + "/x.dat");
    EXPECT_EQ(DocumentFullPath("/tmp//a/./b"), "/tmp/a/b");

    EXPECT_TRUE(IsSameDocumentPath("/tmp/a", "/tmp/a"));
    // The comparison is case-sensitive, so these are two different documents.
    EXPECT_FALSE(IsSameDocumentPath("/tmp/A", "/tmp/a"));
    EXPECT_FALSE(IsSameDocumentPath("/tmp/a", ""));  // a new document has no file
}

}  // namespace
