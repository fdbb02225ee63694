/*
 * Loads and saves the two-string parameter file on a real file system and checks the status, the
 * errno value, the bytes on disk and the names left in the folder. A test builds its scene with
 * plain system calls, makes the call under test and then reads the folder back, so a stray
 * temporary file or a change made through a link shows up. Several scenes depend on who runs them:
 * as root the tests drop to another user around the save and must return before they check or
 * clean up, and as an ordinary user they leave such scenes out. The link scenes run their load and
 * save through RunInChild, since they change the working directory and, in some cases, the user.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "params/ParameterFile.h"
#include "res/StringTable.h"
#include "support/InChild.h"

using namespace std::string_literals;

namespace {

// The path in the encoding the system calls take, so that Qt and POSIX calls name the same file.
std::string Bytes(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

class ParameterFileTest : public ::testing::Test {
protected:
    QString PathIn(const QString& dir) const { return dir + QStringLiteral("/parameters.ini"); }
    QString Path() const { return PathIn(m_dir.path()); }

    static void Write(const QString& path, const std::string& bytes)
    {
        // The file is flushed and closed when this object goes out of scope, so the bytes are on
        // disk for the next step. A failed assertion leaves Write alone, not the test that called
        // it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    static std::string Read(const QString& path)
    {
        QFile file(path);
        // A marker instead of an empty string, so that a missing file and an empty one are told
        // apart; the dangling link case below expects it.
        if (!file.open(QIODevice::ReadOnly))
            return "<none>";
        return file.readAll().toStdString();
    }

    // Nothing but the file itself: no temporary file left behind.
    static QStringList Entries(const QString& dir)
    {
        // Hidden brings in names that begin with a dot, and System brings in FIFOs, devices and
        // broken links, which a plain listing would leave out.
        return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    // A new folder for each test, removed with its contents when the fixture goes.
    QTemporaryDir m_dir;
};

TEST_F(ParameterFileTest, NoFileGivesTheDefaults)
{
    const ParameterLoadResult loaded = LoadParameterFile(Bytes(Path()));
    EXPECT_EQ(loaded.status, ParameterLoadStatus::NotOpened);
    EXPECT_EQ(loaded.errnoValue, ENOENT);
    EXPECT_EQ(loaded.quality, "0.4");
    EXPECT_EQ(loaded.ratio, "5");
}

TEST_F(ParameterFileTest, EachTextNotReadWholeTakesItsDefault)
{
    struct Case {
        const char* name;
        std::string bytes;
        ParameterLoadStatus status;
        std::string quality;
        std::string ratio;
        // Not the same as Malformed: with bytes after the second string both texts load, yet the
        // file is not exactly what a save writes, and so it counts as damaged.
        bool damaged;
    };
    const std::string mebibyte(1024 * 1024, '1');
    // A default replaces just the text that was not read: a lone 00 keeps its empty quality and
    // takes "5" for the ratio. The last two rows stand on either side of the size limit: 00 00 10
    // 00 is 0x100000, exactly 1 MiB, which loads, and 01 00 10 00 is one byte more, which does
    // not.
    const Case cases[] = {
        {"whole", "\x04" "0.25\x01" "1", ParameterLoadStatus::Loaded, "0.25", "1", false},
        {"empty texts", "\x00\x00"s, ParameterLoadStatus::Loaded, "", "", false},
        {"extra bytes", "\x01" "2\x01" "3\x01" "4", ParameterLoadStatus::Loaded, "2", "3", true},
        {"empty file", "", ParameterLoadStatus::Malformed, "0.4", "5", true},
        {"one byte 00", "\x00"s, ParameterLoadStatus::Malformed, "", "5", true},
        {"claims 10 holds 5", "\x0A" "12345", ParameterLoadStatus::Malformed, "0.4", "5", true},
        {"second string cut", "\x01" "7\x03" "12", ParameterLoadStatus::Malformed, "7", "5", true},
        {"64-bit length too large", "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x00\x00\x00\x80\x00\x00\x00\x00"s,
         ParameterLoadStatus::Malformed, "0.4", "5", true},
        {"text of 1 MiB", "\xFF\xFF\xFF\x00\x00\x10\x00"s + mebibyte + "\x01" "5", ParameterLoadStatus::Loaded,
         mebibyte, "5", false},
        {"text one byte over 1 MiB", "\xFF\xFF\xFF\x01\x00\x10\x00"s + mebibyte + "1\x01" "5",
         ParameterLoadStatus::Malformed, "0.4", "5", true},
    };
    for (const Case& c : cases) {
        Write(Path(), c.bytes);
        const ParameterLoadResult loaded = LoadParameterFile(Bytes(Path()));
        EXPECT_EQ(loaded.status, c.status) << c.name;
        EXPECT_EQ(loaded.quality, c.quality) << c.name;
        EXPECT_EQ(loaded.ratio, c.ratio) << c.name;
        EXPECT_EQ(loaded.bDamaged, c.damaged) << c.name;
        EXPECT_EQ(Read(Path()), c.bytes) << c.name << ": reading never changes the file";
    }
}

// A file that was not the program's own is copied aside before it is written
// over; without that copy it is not written over at all.
TEST_F(ParameterFileTest, DamagedFileIsKeptAsBakBeforeItIsReplaced)
{
    // Taken as a parameter file, the '[' (0x5B) would claim a text of 91 bytes where 19 follow.
    const std::string foreign = "[General]\nzoom=1.25\n";
    Write(Path(), foreign);
    // A mode that differs from the usual 0644 of a new file, so that the check below can tell
    // whether the copy took it over.
    ASSERT_EQ(::chmod(Bytes(Path()).c_str(), 0640), 0);
    // The last argument says that the file on disk was damaged, which is what asks for the copy.
    EXPECT_EQ(SaveParameterFile(Bytes(Path()), "0.4", "5", true).status, ParameterSaveStatus::Saved);
    EXPECT_EQ(Read(Path()), "\x03" "0.4\x01" "5");
    EXPECT_EQ(Read(Path() + ".bak"), foreign);
    struct stat st {};
    ASSERT_EQ(::stat(Bytes(Path() + ".bak").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(Entries(m_dir.path()), (QStringList{"parameters.ini", "parameters.ini.bak"}));

    // A huge sparse file is copied as it is, holes and all.
    const std::string sparse = Bytes(Path());
    // The prefix claims 0x40000000 bytes, 1 GiB. Its own 7 bytes and that length make up the size
    // set below, so the text is a hole that takes no disk space.
    Write(Path(), "\xFF\xFF\xFF\x00\x00\x00\x40"s);
    ASSERT_EQ(::truncate(sparse.c_str(), (1LL << 30) + 7), 0);
    EXPECT_EQ(SaveParameterFile(sparse, "0.4", "5", true).status, ParameterSaveStatus::Saved);
    ASSERT_EQ(::stat(Bytes(Path() + ".bak").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, (1LL << 30) + 7);
    // st_blocks counts units of 512 bytes. Less than 1 MiB in use for a size of 1 GiB means the
    // zeros were not written out.
    EXPECT_LT(st.st_blocks * 512, 1024 * 1024);
    EXPECT_EQ(Read(Path()), "\x03" "0.4\x01" "5");

    // No room for the copy (a folder holds its name): the file stays as it was.
    Write(Path(), foreign);
    // The copy from the step before has to go first, or the folder could not take its name.
    ASSERT_TRUE(QFile::remove(Path() + ".bak"));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("parameters.ini.bak"));
    const ParameterSaveResult refused = SaveParameterFile(Bytes(Path()), "0.4", "5", true);
    EXPECT_EQ(refused.status, ParameterSaveStatus::Failed);
    EXPECT_EQ(refused.errnoValue, EISDIR);
    // The path reported is that of the copy, as it was the copy that failed and not the parameter
    // file.
    EXPECT_TRUE(refused.fullPath.endsWith("/parameters.ini.bak")) << refused.fullPath.toStdString();
    EXPECT_EQ(Read(Path()), foreign);
}

TEST_F(ParameterFileTest, SavingRewritesTheWholeFileQualityFirst)
{
    // Longer than the new content, so that old bytes left at the end would show.
    Write(Path(), "\x01" "2\x01" "3 and more bytes than the new content");
    const ParameterSaveResult saved = SaveParameterFile(Bytes(Path()), "0.4", "5");
    EXPECT_EQ(saved.status, ParameterSaveStatus::Saved);
    EXPECT_EQ(Read(Path()), "\x03" "0.4\x01" "5");
    EXPECT_EQ(Entries(m_dir.path()), QStringList{"parameters.ini"});

    // 65534 is 0xFFFE, the length that has to skip the 16-bit form because it would read as the
    // mark of a wide text. Here it goes through a real file and back.
    const std::string longText(65534, '7');
    ASSERT_EQ(SaveParameterFile(Bytes(Path()), longText, "").status, ParameterSaveStatus::Saved);
    const ParameterLoadResult loaded = LoadParameterFile(Bytes(Path()));
    EXPECT_EQ(loaded.status, ParameterLoadStatus::Loaded);
    EXPECT_EQ(loaded.quality, longText);
    // An empty text that was saved comes back empty and is not replaced by the default "5".
    EXPECT_EQ(loaded.ratio, "");
}

TEST_F(ParameterFileTest, ReadOnlyFileIsReadButSilentlyNotSaved)
{
    const std::string old = "\x01" "1\x01" "2";
    Write(Path(), old);
    // Root could still open this file for writing. The test makes no exception for root, so the
    // skip is expected there as well.
    ASSERT_EQ(::chmod(QFile::encodeName(Path()).constData(), 0444), 0);

    EXPECT_EQ(LoadParameterFile(Bytes(Path())).status, ParameterLoadStatus::Loaded);
    // Skipped rather than Failed: a read-only file is no error to report to the user.
    EXPECT_EQ(SaveParameterFile(Bytes(Path()), "0.4", "5").status, ParameterSaveStatus::Skipped);
    EXPECT_EQ(Read(Path()), old);
    EXPECT_EQ(Entries(m_dir.path()), QStringList{"parameters.ini"});
}

// Only a regular file is the program's own: whatever else carries the name is
// no file at all, is opened without waiting (a FIFO with no writer would hold
// the start for ever) and is never written over.
TEST_F(ParameterFileTest, AnythingButARegularFileIsNoFileAndStaysAsItIs)
{
    struct Case {
        const char* name;
        std::function<bool(const QString&)> make;
        std::function<bool(const QString&)> intact;
    };
    // stat follows links, so the link to /dev/zero counts as the character device it leads to.
    const auto kind = [](const QString& path, mode_t type) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 && (st.st_mode & S_IFMT) == type;
    };
    const Case cases[] = {
        {"FIFO", [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0666) == 0; },
         [&](const QString& p) { return kind(p, S_IFIFO); }},
        {"folder", [](const QString& p) { return QDir().mkdir(p); }, [&](const QString& p) { return kind(p, S_IFDIR); }},
        {"device", [](const QString& p) { return QFile::link(QStringLiteral("/dev/zero"), p); },
         [&](const QString& p) { return kind(p, S_IFCHR); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder of its own for each kind, because the object made in it keeps the name.
        QTemporaryDir dir;
        const QString path = PathIn(dir.path());
        ASSERT_TRUE(c.make(path));
        const ParameterLoadResult loaded = LoadParameterFile(Bytes(path), ParameterFileKind::RegularOnly);
        EXPECT_EQ(loaded.status, ParameterLoadStatus::NotOpened);
        // The defaults show that nothing was read: the zeros of /dev/zero would have loaded as two
        // empty texts.
        EXPECT_EQ(loaded.quality, "0.4");
        EXPECT_EQ(loaded.ratio, "5");
        EXPECT_EQ(SaveParameterFile(Bytes(path), "0.25", "7").status, ParameterSaveStatus::Skipped);
        EXPECT_TRUE(c.intact(path));
        EXPECT_EQ(Entries(dir.path()), QStringList{"parameters.ini"});
    }
}

// Where the folder refuses the temporary file, or refuses it the name, a file
// that may be written is rewritten in place: the same file, the new bytes.
TEST_F(ParameterFileTest, RefusingFolderGetsTheFileRewrittenInPlace)
{
    struct Case {
        const char* name;
        mode_t folderMode;
        bool needsRoot;  // someone else's file takes a second user
    };
    // The two folders refuse at different steps. Mode 0555 does not let the temporary file be
    // created; a sticky folder does, but does not let it be renamed over a file that belongs to
    // another user.
    const Case cases[] = {
        {"read-only folder", 0555, false},
        {"sticky folder, someone else's file", 01777, true},
    };
    const bool asRoot = ::geteuid() == 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !asRoot)
            continue;
        QTemporaryDir dir;
        const QString path = PathIn(dir.path());
        Write(path, "\x01" "1\x01" "2 and more bytes than the new content");
        const QByteArray file = QFile::encodeName(path);
        const QByteArray folder = QFile::encodeName(dir.path());
        // Anyone may write to the file itself, so the refusal comes from the folder alone.
        ASSERT_EQ(::chmod(file.constData(), 0666), 0);
        ASSERT_EQ(::chmod(folder.constData(), c.folderMode), 0);
        struct stat before {};
        // The inode is noted because it tells the two ways of saving apart: a rename puts a new
        // file under the name, while a rewrite in place keeps the old one.
        ASSERT_EQ(::stat(file.constData(), &before), 0);

        // Root writes anywhere; a folder refuses only somebody else.
        if (asRoot) {
            // Just the effective user changes; the real one stays root, which is what allows the
            // way back below.
            ASSERT_EQ(::seteuid(65534), 0);  // nobody
        }
        const ParameterSaveResult saved = SaveParameterFile(Bytes(path), "0.25", "7");
        if (asRoot) {
            // Back to root before the checks, which would otherwise run without the right to read
            // or clean up what root made.
            ASSERT_EQ(::seteuid(0), 0);
        }
        ::chmod(folder.constData(), 0700);

        EXPECT_EQ(saved.status, ParameterSaveStatus::Saved);
        EXPECT_EQ(Read(path), "\x04" "0.25\x01" "7");
        struct stat after {};
        ASSERT_EQ(::stat(file.constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(Entries(dir.path()), QStringList{"parameters.ini"});
    }
}

// What the program does not own is left exactly as it is, and said so; the
// save runs as the window does at its end: after the load, keeping the old
// bytes of a file that was not exactly its own.
TEST_F(ParameterFileTest, LinksAndUnreadableFilesAreWrittenOnlyWhenTheyAreTheProgramsOwn)
{
    const std::string own = "\x01" "1\x01" "2";
    const std::string saved = "\x04" "0.25\x01" "7";
    // Two strings the reader takes, and more: the head of a file of another program.
    const std::string foreign = "\x04root\x01x:0:0:root:/root:/bin/bash\n";
    struct Case {
        const char* name;
        // Makes the scene in folder; what is under "target" is what the link, if any, leads to.
        std::function<void(const std::string& folder)> setUp;
        bool bNeedsRoot;  // somebody else's link takes a second user
        ChildScene scene;
        ParameterSaveStatus status;
        int errnoValue;
        std::string target;  // what "target" holds afterwards
    };
    // The link target is relative and is resolved from the folder that holds the link, so "target"
    // means the file beside it.
    const auto link = [](const char* to) {
        return [to](const std::string& folder) { ASSERT_EQ(::symlink(to, (folder + "/parameters.ini").c_str()), 0); };
    };
    const auto file = [](const std::string& folder, const std::string& bytes, mode_t mode) {
        Write(QFile::decodeName((folder + "/target").c_str()), bytes);
        // The mode is set after the bytes are written, as a mode such as 0200 is part of the scene
        // and not of its making.
        ASSERT_EQ(::chmod((folder + "/target").c_str(), mode), 0);
    };
    // In the cases without a link to follow, the real file is renamed to parameters.ini and
    // "target" becomes a link back to it. The final check can then read "target" in each case.
    const Case cases[] = {
        {"link to another program's file",
         [&](const std::string& folder) {
             file(folder, foreign, 0644);
             link("target")(folder);
         },
         false, {}, ParameterSaveStatus::Failed, EACCES, foreign},
        {"link to its own file in a settings folder",
         [&](const std::string& folder) {
             file(folder, own, 0644);
             link("target")(folder);
         },
         false, {}, ParameterSaveStatus::Saved, 0, saved},
        {"dangling link", link("target"), false, {}, ParameterSaveStatus::Failed, ENOENT, "<none>"},
        {"somebody else's link in a sticky folder anyone may write to",
         [&](const std::string& folder) {
             file(folder, own, 0644);
             link("target")(folder);
             // lchown changes the owner of the link itself; chown would follow it and give away
             // the file behind it.
             ASSERT_EQ(::lchown((folder + "/parameters.ini").c_str(), kNobody, kNobody), 0);
             ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
         },
         true, {}, ParameterSaveStatus::Failed, EACCES, own},
        {"file that cannot be read (0200)",
         [&](const std::string& folder) {
             file(folder, own, 0200);
             ASSERT_EQ(::rename((folder + "/target").c_str(), (folder + "/parameters.ini").c_str()), 0);
             ASSERT_EQ(::symlink("parameters.ini", (folder + "/target").c_str()), 0);
         },
         false, {true, false}, ParameterSaveStatus::Failed, EACCES, own},
        {"no /proc",
         [&](const std::string& folder) {
             file(folder, own, 0644);
             ASSERT_EQ(::rename((folder + "/target").c_str(), (folder + "/parameters.ini").c_str()), 0);
             ASSERT_EQ(::symlink("parameters.ini", (folder + "/target").c_str()), 0);
         },
         false, {true, true}, ParameterSaveStatus::Saved, 0, saved},
    };
    const bool asRoot = ::geteuid() == 0;
    // A temporary folder is created for its owner alone, so another user could not reach the case
    // folders inside it.
    ASSERT_EQ(::chmod(Bytes(m_dir.path()).c_str(), 0755), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bNeedsRoot && !asRoot) {
            std::cout << "[ skipped  ] " << c.name << ": needs root\n";
            continue;
        }
        // The index comes from the distance between c and the start of the array, which works
        // because c is a reference to the element and not a copy.
        const std::string folder = Bytes(m_dir.path()) + "/case" + std::to_string(&c - cases);
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        c.setUp(folder);
        // Listed before the save, so that the same list afterwards proves no name was added or
        // lost.
        const QString entries = Entries(QFile::decodeName(folder.c_str())).join(' ');
        if (asRoot && c.scene.bAsNobody) {
            // The empty name stands for the folder itself. The whole scene changes hands, so that
            // the refusal comes from the mode of the file and not from a foreign owner.
            for (const char* name : {"", "/target", "/parameters.ini"})
                ASSERT_EQ(::lchown((folder + name).c_str(), kNobody, kNobody), 0);
        }
        const ChildRun run = RunInChild(c.scene, [&] {
            // The file name used below is relative, so the child has to stand in the folder of the
            // case.
            if (::chdir(folder.c_str()) != 0)
                return std::string("cannot enter the folder");
            const ParameterLoadResult loaded = LoadParameterFile(kParameterFileName, ParameterFileKind::RegularOnly);
            const ParameterSaveResult result = SaveParameterFile(kParameterFileName, "0.25", "7", loaded.bDamaged);
            // Status, errno value and path are joined into one text, which is compared as a whole
            // below.
            return std::to_string(static_cast<int>(result.status)) + " " + std::to_string(result.errnoValue) + " "
                + result.fullPath.toStdString();
        });
        if (!run.skipped.empty()) {
            std::cout << "[ skipped  ] " << c.name << ": " << run.skipped << "\n";
            continue;
        }
        // The path expected is absolute although the save got a relative name, and it names
        // parameters.ini itself, not the file a link leads to.
        const std::string expected = std::to_string(static_cast<int>(c.status)) + " " + std::to_string(c.errnoValue)
            + " " + folder + "/parameters.ini";
        EXPECT_EQ(run.result, expected);
        EXPECT_EQ(Read(QFile::decodeName((folder + "/target").c_str())), c.target);
        // Nothing created through a link, no copy of another program's file, no temporary.
        EXPECT_EQ(Entries(QFile::decodeName(folder.c_str())).join(' ').toStdString(), entries.toStdString());
    }
}

// A full disk, in two forms: the file size limit (always available) and a
// small tmpfs filled to the brim (needs root and a kernel that lets us mount).
TEST_F(ParameterFileTest, WriteFailureIsReportedAndTheOldFileStays)
{
    const std::string old = "\x01" "1\x01" "2";
    // 64 KiB is more than the 4096 bytes allowed by the limit below and more than a filled tmpfs
    // can still take.
    const std::string large(64 * 1024, '9');

    {
        SCOPED_TRACE("file size limit");
        Write(Path(), old);
        rlimit saved {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Writing past the limit raises SIGXFSZ, which ends the process by default. With the
        // signal ignored the write fails with EFBIG instead.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // The soft limit alone is lowered, since a process without privileges can raise that one
        // again but not the hard one.
        small.rlim_cur = 4096;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        // No check stands between setting the limit and lifting it: one that returned early would
        // leave the limit on the tests that follow.
        const ParameterSaveResult result = SaveParameterFile(Bytes(Path()), large, "5");
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        EXPECT_EQ(result.status, ParameterSaveStatus::Failed);
        EXPECT_EQ(result.errnoValue, EFBIG);
        EXPECT_EQ(result.fullPath, QFileInfo(Path()).absoluteFilePath());
        // EFBIG gives the user the same "Disk full" text as ENOSPC does in the failure box.
        EXPECT_EQ(FileErrorText(result.errnoValue, result.fullPath),
                  QStringLiteral("Disk full while accessing %1.").arg(result.fullPath));
        EXPECT_EQ(Read(Path()), old);
        EXPECT_EQ(Entries(m_dir.path()), QStringList{"parameters.ini"});
    }

    const QString mountPoint = m_dir.path() + QStringLiteral("/small");
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("small"));
    const QByteArray target = QFile::encodeName(mountPoint);
    // Without the right to mount, the test is marked as skipped here; the checks of the size limit
    // above have already run.
    if (::mount("tmpfs", target.constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << ")";
    // Unmounts in its destructor, so also when an assertion returns early, and before the fixture
    // removes the folder that holds the mount point.
    struct Unmount {
        QByteArray target;
        ~Unmount() { ::umount(target.constData()); }
    } unmount{target};
    {
        SCOPED_TRACE("full tmpfs");
        // Written before the disk is filled, while there is still room for it.
        Write(PathIn(mountPoint), old);
        {
            QFile filler(mountPoint + QStringLiteral("/filler"));
            // Unbuffered, so that a write meets the full disk at once; a buffered one would report
            // success for bytes that are still in memory.
            ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const std::string block(4096, '\0');
            // Ends when a write stores nothing or fails, which leaves no free block for the save.
            while (filler.write(block.data(), static_cast<qint64>(block.size())) > 0) {
            }
        }
        const ParameterSaveResult result = SaveParameterFile(Bytes(PathIn(mountPoint)), large, "5");
        EXPECT_EQ(result.status, ParameterSaveStatus::Failed);
        EXPECT_EQ(result.errnoValue, ENOSPC);
        EXPECT_EQ(Read(PathIn(mountPoint)), old);
        // Both names and nothing more: the temporary file of the failed save has to be gone.
        EXPECT_EQ(Entries(mountPoint), (QStringList{"filler", "parameters.ini"}));
    }
    {
        SCOPED_TRACE("full tmpfs, folder refusing a temporary file: in place");
        // The mount point lies inside the temporary folder, which is closed to other users until
        // this line, so the save below could not reach the file.
        ASSERT_EQ(::chmod(Bytes(m_dir.path()).c_str(), 0755), 0);
        ASSERT_EQ(::chmod(target.constData(), 0555), 0);
        ASSERT_EQ(::chmod(Bytes(PathIn(mountPoint)).c_str(), 0666), 0);
        ASSERT_EQ(::seteuid(65534), 0);  // nobody: root writes into any folder
        // With the folder refusing a temporary file, the save has to work on the file itself. The
        // old bytes must still be there after it fails, so lack of space has to be met before they
        // are overwritten.
        const ParameterSaveResult result = SaveParameterFile(Bytes(PathIn(mountPoint)), large, "5");
        // Root again before any check can return, since unmounting at the end of the test needs it
        // too.
        ASSERT_EQ(::seteuid(0), 0);
        EXPECT_EQ(result.status, ParameterSaveStatus::Failed);
        EXPECT_EQ(result.errnoValue, ENOSPC);
        EXPECT_EQ(Read(PathIn(mountPoint)), old);
    }
}

}  // namespace
