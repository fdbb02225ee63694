#include <gtest/gtest.h>

#include <cerrno>
#include <iostream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/files/WholeFileWriter.h"
#include "support/InChild.h"

namespace {

class WholeFileWriterTest : public ::testing::Test {
protected:
    std::string PathOf(const char* name) const { return m_dir.filePath(name).toStdString(); }

    static int Write(const std::string& path, std::string_view bytes)
    {
        return platform::WriteFileWhole(path, bytes).errnoValue;
    }

    static std::string Read(const std::string& path)
    {
        QFile file(QString::fromStdString(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<none>";
    }

    static mode_t Mode(const std::string& path)
    {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
    }

    static QStringList Entries(const std::string& folder)
    {
        return QDir(QString::fromStdString(folder))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_dir;
};

// A new file is made as any program makes one; a replaced file keeps its
// permissions; through a symbolic link its target is replaced, the link stays.
TEST_F(WholeFileWriterTest, ReplacesTheFileAndKeepsWhatItWas)
{
    const mode_t savedMask = ::umask(027);
    const std::string fresh = PathOf("new.csv");
    EXPECT_EQ(Write(fresh, "g,h\n"), 0);
    ::umask(savedMask);
    EXPECT_EQ(Read(fresh), "g,h\n");
    EXPECT_EQ(Mode(fresh) & 07777, 0640u);

    const std::string old = PathOf("old.csv");
    ASSERT_EQ(Write(old, "a much longer old content\n"), 0);
    ASSERT_EQ(::chmod(old.c_str(), 0604), 0);
    EXPECT_EQ(Write(old, "new\n"), 0);
    EXPECT_EQ(Read(old), "new\n");
    EXPECT_EQ(Mode(old) & 07777, 0604u);

    const std::string link = PathOf("link.csv");
    ASSERT_EQ(::symlink("old.csv", link.c_str()), 0);
    EXPECT_EQ(Write(link, "through the link\n"), 0);
    EXPECT_TRUE(S_ISLNK(Mode(link)));
    EXPECT_EQ(Read(old), "through the link\n");
    EXPECT_EQ(Entries(m_dir.path().toStdString()), (QStringList{"link.csv", "new.csv", "old.csv"}));
}

TEST_F(WholeFileWriterTest, WhatIsNoFileIsRefusedAndNothingIsLeft)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder"));
    EXPECT_EQ(Write(PathOf("folder"), "x"), EISDIR);
    EXPECT_EQ(Write(PathOf("no/such/folder.csv"), "x"), ENOENT);
    ASSERT_EQ(::symlink("loop", PathOf("loop").c_str()), 0);
    EXPECT_EQ(Write(PathOf("loop"), "x"), ELOOP);
    EXPECT_EQ(Entries(m_dir.path().toStdString()), (QStringList{"folder", "loop"}));
}

// A device is written to, never replaced by a file (as root, replacing
// /dev/null would be a disaster).
TEST_F(WholeFileWriterTest, DeviceIsWrittenToNotReplaced)
{
    const std::string link = PathOf("null");
    ASSERT_EQ(::symlink("/dev/null", link.c_str()), 0);
    EXPECT_EQ(Write(link, "discarded\n"), 0);
    EXPECT_TRUE(S_ISCHR(Mode("/dev/null")));
    EXPECT_TRUE(S_ISLNK(Mode(link)));
}

// The hard places a folder makes, met as an ordinary user (nobody, when the
// tests run as root, who may do anything in any folder).
TEST_F(WholeFileWriterTest, FoldersThatHinderTheWrite)
{
    struct Case {
        const char* name;
        mode_t folderMode;
        bool bOldFile;  // a writable file of that name is there already
        ChildScene scene;
        int errnoValue;
        bool bFolderNamed;  // the failure names the folder, not the file
        const char* content;  // what the file holds afterwards
    };
    const Case cases[] = {
        // The new file has its name; only the folder cannot be opened to sync it.
        {"write and search, no read (0300)", 0300, false, {true, false}, 0, false, "new\n"},
        {"no /proc to name an unnamed file", 0755, true, {true, true}, 0, false, "new\n"},
        {"read-only folder, writable file", 0555, true, {true, false}, EACCES, true, "old\n"},
    };
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = PathOf(("case" + std::to_string(&c - cases)).c_str());
        const std::string path = folder + "/out.csv";
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        if (c.bOldFile) {
            ASSERT_EQ(Write(path, "old\n"), 0);
            ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
        }
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
        }
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);

        const ChildRun run = RunInChild(c.scene, [&] {
            const platform::WriteFailure failure = platform::WriteFileWhole(path, "new\n");
            return std::to_string(failure.errnoValue) + " " + platform::WriteFailureText(path, failure);
        });
        ::chmod(folder.c_str(), 0755);
        if (!run.skipped.empty()) {
            std::cout << "[ skipped  ] " << c.name << ": " << run.skipped << "\n";
            continue;
        }
        EXPECT_EQ(run.result.substr(0, run.result.find(' ')), std::to_string(c.errnoValue)) << run.result;
        const std::string folderText = "the folder " + folder + " refuses a new file";
        EXPECT_EQ(run.result.find(folderText) != std::string::npos, c.bFolderNamed) << run.result;
        EXPECT_EQ(Read(path), c.content);
        EXPECT_EQ(Entries(folder), QStringList{"out.csv"});
    }
}

}  // namespace
