/*
 * Exercises storing, loading and the in-place check on real files in a temporary folder, comparing
 * the returned status, errno and flags with what is on disk. Store and load take a serialize
 * callback; SerializeSpy counts its calls and notes the direction, while other callbacks throw to
 * imitate a failure halfway. The results tell a file that could not be opened from one that failed
 * after opening, and a file the call created from one that was there before.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <system_error>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/TempFolderTest.h"
#include "app/document/DocumentFileAccess.h"
#include "platform/files/FileNameBytes.h"

namespace {

class DocumentFileAccess : public TempFolderTest {};

// A serialize step that, like the document's, touches nothing but notes its direction.
struct SerializeSpy {
    int calls = 0;
    bool bStoring = false;
    // The callback keeps a pointer to the spy, so the spy must outlive it. A temporary as in
    // SerializeSpy().Step() is enough when passed as an argument, because it lives until the whole
    // call expression ends.
    SerializeStep Step()
    {
        return [this](DocumentArchive& ar) {
            ++calls;
            bStoring = ar.IsStoring();
        };
    }
};

TEST_F(DocumentFileAccess, StoringCreatesAnEmptyFileAndSaysItCreatedIt)
{
    SerializeSpy spy;
    const auto result = StoreDocumentFile(PathOf("plain"), spy.Step());
    EXPECT_EQ(result.status, DocumentFileStatus::Done);
    EXPECT_TRUE(result.bCreated);
    EXPECT_EQ(spy.calls, 1);
    EXPECT_TRUE(spy.bStoring);
    EXPECT_TRUE(QFile::exists(PathOf("plain")));
    EXPECT_EQ(QFileInfo(PathOf("plain")).size(), 0);
    EXPECT_FALSE(QFile::exists(PathOf("plain.tmp")));
    // Hidden files are listed too, so a leftover temporary file with a leading dot would show up
    // here.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"plain"});
}

TEST_F(DocumentFileAccess, StoringOverAFileEmptiesItAndDoesNotClaimIt)
{
    const auto path = MakeFile("chart.dat", "old content");
    ::chmod(QFile::encodeName(path).constData(), 0640);
    const auto result = StoreDocumentFile(path, SerializeSpy().Step());
    EXPECT_EQ(result.status, DocumentFileStatus::Done);
    // A file that existed before must not be claimed as created, since a caller may delete what a
    // failed store created.
    EXPECT_FALSE(result.bCreated);
    EXPECT_EQ(ContentOf(path), QByteArray());
    // Written in place, so the file keeps its permissions.
    EXPECT_EQ(QFileInfo(path).permissions() & 0x0777, QFileDevice::Permissions(0x0640));
}

TEST_F(DocumentFileAccess, LoadingReadsNothingAndSerializesOnlyANonEmptyFile)
{
    // The explicit length is needed because the content starts with a zero byte, which would
    // otherwise end the string at once. The 14 bytes include the literal's closing zero.
    const auto full = MakeFile("full.bin", QByteArray("\x00\x01 any bytes\xff", 14));
    const auto empty = MakeFile("empty", {});
    SerializeSpy spyFull;
    SerializeSpy spyEmpty;
    EXPECT_EQ(LoadDocumentFile(full, spyFull.Step()).status, DocumentFileStatus::Done);
    EXPECT_EQ(LoadDocumentFile(empty, spyEmpty.Step()).status, DocumentFileStatus::Done);
    EXPECT_EQ(spyFull.calls, 1);
    EXPECT_FALSE(spyFull.bStoring);
    // An empty file loads successfully without the callback being called at all.
    EXPECT_EQ(spyEmpty.calls, 0);
    EXPECT_EQ(ContentOf(full), QByteArray("\x00\x01 any bytes\xff", 14));
    EXPECT_TRUE(QFile::exists(empty));
}

TEST_F(DocumentFileAccess, FailuresOfTheFileCarryTheirCause)
{
    const auto regular = MakeFile("regular", "x");
    QDir(m_dir.path()).mkdir("folder");
    // Each case fails while the file is being opened, so both flags must stay false. Appending
    // "/x" to a regular file uses it as a folder, which gives ENOTDIR rather than ENOENT.
    const struct {
        const char* what;
        QString path;
        bool bStore;
        int errnoValue;
    } cases[] = {
        {"open a missing file", PathOf("missing"), false, ENOENT},
        {"open a folder", PathOf("folder"), false, EISDIR},
        {"open below a file", regular + "/x", false, ENOTDIR},
        {"save in a missing folder", PathOf("nowhere/x"), true, ENOENT},
        {"save over a folder", PathOf("folder"), true, EISDIR},
        {"save below a file", regular + "/x", true, ENOTDIR},
        // Fails for root too: procfs refuses new files.
        {"save where nothing may be created", "/proc/rezonix-document", true, ENOENT},
    };
    for (const auto& c : cases) {
        const auto result = c.bStore ? StoreDocumentFile(c.path, SerializeSpy().Step())
                                     : LoadDocumentFile(c.path, SerializeSpy().Step());
        EXPECT_EQ(result.status, DocumentFileStatus::FileError) << c.what;
        EXPECT_EQ(result.errnoValue, c.errnoValue) << c.what << ": " << strerror(result.errnoValue);
        EXPECT_FALSE(result.bOpened) << c.what;
        EXPECT_FALSE(result.bCreated) << c.what;
    }
    EXPECT_EQ(ContentOf(regular), QByteArray("x"));
}

// Nothing is read or written, so a FIFO must neither hang Open nor Save.
// A name that is not UTF-8, from the command line, in a folder whose name is
// not UTF-8 either: the document is its own file, found, saved and not mixed
// up with a name that differs only in that byte.
TEST_F(DocumentFileAccess, NamesThatAreNotUtf8AreTheirOwnFiles)
{
    // The bytes 0xfe and 0xff never occur in valid UTF-8, so the names are put together as bytes
    // and created with system calls instead of going through QString.
    const QByteArray folder = QFile::encodeName(m_dir.path()) + "/dir\xfe";
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    const QByteArray name = folder + "/doc\xff";
    std::FILE* file = std::fopen(name.constData(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("x", file);
    std::fclose(file);
    const QString fullPath = platform::FileNameFromBytes(name.toStdString());

    SerializeSpy spy;
    EXPECT_EQ(LoadDocumentFile(fullPath, spy.Step()).status, DocumentFileStatus::Done);
    EXPECT_EQ(spy.calls, 1);
    EXPECT_TRUE(CanSaveInPlace(fullPath));
    // Differs from the real name only in its last byte, 0xfd instead of 0xff. If the conversion
    // merged undecodable bytes into one replacement character, this load would find the other file
    // instead of failing with ENOENT.
    const QString sibling = platform::FileNameFromBytes((folder + "/doc\xfd").toStdString());
    EXPECT_EQ(LoadDocumentFile(sibling, spy.Step()).errnoValue, ENOENT);
    EXPECT_EQ(StoreDocumentFile(fullPath, spy.Step()).status, DocumentFileStatus::Done);
    // Looks at the file through its raw bytes, so the check does not depend on the name conversion
    // under test.
    struct stat st {};
    ASSERT_EQ(::stat(name.constData(), &st), 0);
    EXPECT_EQ(st.st_size, 0);
}

TEST_F(DocumentFileAccess, AFifoNeverBlocks)
{
    const auto fifo = PathOf("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(LoadDocumentFile(fifo, SerializeSpy().Step()).status, DocumentFileStatus::Done);
    // With no reader, a blocking open for writing would wait here forever; a non-blocking one
    // fails at once with ENXIO.
    const auto stored = StoreDocumentFile(fifo, SerializeSpy().Step());
    EXPECT_EQ(stored.status, DocumentFileStatus::FileError);
    EXPECT_EQ(stored.errnoValue, ENXIO);  // no reader at the other end
}

TEST_F(DocumentFileAccess, SerializeFailuresAreReportedAfterTheFileWasOpened)
{
    // The callback runs with the file already created and open, so both flags are true, and the
    // code inside the system_error becomes errnoValue.
    const auto diskFull = StoreDocumentFile(PathOf("a"), [](DocumentArchive&) {
        throw std::system_error(ENOSPC, std::generic_category());
    });
    EXPECT_EQ(diskFull.status, DocumentFileStatus::FileError);
    EXPECT_EQ(diskFull.errnoValue, ENOSPC);
    EXPECT_TRUE(diskFull.bOpened);
    EXPECT_TRUE(diskFull.bCreated);

    // A runtime_error carries no error code, so it ends up as OtherError even though the file
    // itself opened.
    const auto other = LoadDocumentFile(MakeFile("b", "x"), [](DocumentArchive&) {
        throw std::runtime_error("not the file's fault");
    });
    EXPECT_EQ(other.status, DocumentFileStatus::OtherError);
    EXPECT_TRUE(other.bOpened);
}

TEST_F(DocumentFileAccess, SaveWritesInPlaceOnlyToAnExistingWritableFile)
{
    const auto path = MakeFile("doc", {});
    // In these modes the answer follows the owner's write bit: 0600 is writable in place, while
    // 0464 is not, although the group may write.
    const struct {
        const char* what;
        QString path;
        mode_t mode;
        bool bInPlace;
    } cases[] = {
        {"ordinary file", path, 0644, true},
        {"owner may write, others not", path, 0600, true},
        {"read-only (chmod -w)", path, 0444, false},
        {"read-only for the owner only", path, 0464, false},
        {"deleted file", PathOf("deleted"), 0, false},
    };
    for (const auto& c : cases) {
        // Mode 0 marks the path that must not exist, so there is nothing to change.
        if (c.mode)
            ::chmod(QFile::encodeName(c.path).constData(), c.mode);
        EXPECT_EQ(CanSaveInPlace(c.path), c.bInPlace) << c.what;
    }
    EXPECT_FALSE(CanSaveInPlace(QString()));
}

}  // namespace
