#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/WholeFileWriter.h"

namespace {

class WholeFileWriterTest : public ::testing::Test {
protected:
    std::string PathOf(const char* name) const { return m_dir.filePath(name).toStdString(); }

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

    QStringList Entries() const
    {
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_dir;
};

// A new file is made as any program makes one; a replaced file keeps its
// permissions; through a symbolic link its target is replaced, the link stays.
TEST_F(WholeFileWriterTest, ReplacesTheFileAndKeepsWhatItWas)
{
    const mode_t savedMask = ::umask(027);
    const std::string fresh = PathOf("new.csv");
    EXPECT_EQ(platform::WriteFileWhole(fresh, "g,h\n"), 0);
    ::umask(savedMask);
    EXPECT_EQ(Read(fresh), "g,h\n");
    EXPECT_EQ(Mode(fresh) & 07777, 0640u);

    const std::string old = PathOf("old.csv");
    ASSERT_EQ(platform::WriteFileWhole(old, "a much longer old content\n"), 0);
    ASSERT_EQ(::chmod(old.c_str(), 0604), 0);
    EXPECT_EQ(platform::WriteFileWhole(old, "new\n"), 0);
    EXPECT_EQ(Read(old), "new\n");
    EXPECT_EQ(Mode(old) & 07777, 0604u);

    const std::string link = PathOf("link.csv");
    ASSERT_EQ(::symlink("old.csv", link.c_str()), 0);
    EXPECT_EQ(platform::WriteFileWhole(link, "through the link\n"), 0);
    EXPECT_TRUE(S_ISLNK(Mode(link)));
    EXPECT_EQ(Read(old), "through the link\n");
    EXPECT_EQ(Entries(), (QStringList{"link.csv", "new.csv", "old.csv"}));
}

// Whatever fails, the old file stays as it was and nothing is left beside it.
TEST_F(WholeFileWriterTest, FailureLeavesTheOldFileAndNoTemporary)
{
    const std::string old = PathOf("sweep.csv");
    ASSERT_EQ(platform::WriteFileWhole(old, "old\n"), 0);

    // A write that fails half-way: the file size limit stands for a full disk.
    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const int tooLarge = platform::WriteFileWhole(old, std::string(10000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(tooLarge, EFBIG);
    EXPECT_EQ(Read(old), "old\n");

    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder"));
    EXPECT_EQ(platform::WriteFileWhole(PathOf("folder"), "x"), EISDIR);
    EXPECT_EQ(platform::WriteFileWhole(PathOf("no/such/folder.csv"), "x"), ENOENT);
    ASSERT_EQ(::symlink("loop", PathOf("loop").c_str()), 0);
    EXPECT_EQ(platform::WriteFileWhole(PathOf("loop"), "x"), ELOOP);
    EXPECT_EQ(Entries(), (QStringList{"folder", "loop", "sweep.csv"}));
}

// A device is written to, never replaced by a file (as root, replacing
// /dev/null would be a disaster).
TEST_F(WholeFileWriterTest, DeviceIsWrittenToNotReplaced)
{
    const std::string link = PathOf("null");
    ASSERT_EQ(::symlink("/dev/null", link.c_str()), 0);
    EXPECT_EQ(platform::WriteFileWhole(link, "discarded\n"), 0);
    EXPECT_TRUE(S_ISCHR(Mode("/dev/null")));
    EXPECT_TRUE(S_ISLNK(Mode(link)));
    EXPECT_EQ(platform::WriteFileWhole("/dev/full", "x"), ENOSPC);
}

}  // namespace
