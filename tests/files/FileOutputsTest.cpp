/*
 * Takes each kind of output through one table of difficult destinations and checks both the
 * writer's exit status and what is left on disk. For each row the test makes a numbered folder,
 * lets setUp build the scene and name the path, has WriteOutput write there from a child process,
 * and then asks check for a complaint. The parameters are saved by a direct call in that child,
 * the CSV and the chart by running the plot program. The disk and the reader thread belong to the
 * test body, because they must outlive setUp and last until check has run.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "params/ParameterFile.h"

// The program writes three kinds of file: "parameters.ini", the sweep's CSV
// and the chart files. Each goes through the same hard places, and each must
// come out the same way: a failure says so and leaves the old file as it was,
// and nothing but a regular file is ever replaced.

namespace {

enum class Output { Parameters, Csv, Png };

// The names also end the gtest test names, which may hold only letters, digits and underscores.
std::string NameOf(Output output)
{
    switch (output) {
    case Output::Parameters:
        return "parameters";
    case Output::Csv:
        return "csv";
    case Output::Png:
        return "png";
    }
    return "?";
}

// How each output's new content starts.
std::string Signature(Output output)
{
    switch (output) {
    case Output::Parameters:
        // The literal is in two parts because a hex escape takes in every hex digit after it:
        // unsplit, the 0 of "0.25" would join the \x1F.
        return "\xFF\x44\x1F" "0.25";  // a text of 8004 bytes
    case Output::Csv:
        return "g,h\n";
    case Output::Png:
        return "\x89PNG";
    }
    return {};
}

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "<none>";
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void Write(const std::string& path, const std::string& bytes)
{
    // The unnamed stream closes at the end of the statement, so the bytes are in the file before
    // the caller goes on, for example to fill the disk.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::set<std::string> Entries(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.insert(name);
        }
        ::closedir(dir);
    }
    return names;
}

// stat follows links, so a link to /dev/null counts as a character device. A path that leads
// nowhere gives 0.
mode_t Type(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

// The limits a child runs under.
struct Limits {
    rlim_t fileSizeBytes = RLIM_INFINITY;
    bool asNobody = false;
};

// Writes the output at path in a child process; its exit status: 0 written,
// 1 failed (reported), 3 the parameters left alone in silence.
int WriteOutput(Output output, const std::string& path, const Limits& limits)
{
    // The size limit, the ignored signal and the change of user all end with the child; the test
    // process keeps its own rights.
    const pid_t child = ::fork();
    if (child == 0) {
        if (limits.fileSizeBytes != RLIM_INFINITY) {
            const rlimit size{limits.fileSizeBytes, limits.fileSizeBytes};
            ::setrlimit(RLIMIT_FSIZE, &size);
            // Left alone, the signal would kill the writer at the limit. Ignored, it turns the
            // write into an ordinary error, and it stays ignored across execl.
            std::signal(SIGXFSZ, SIG_IGN);  // as both programs do
        }
        // The group goes first, since a process that has given up root may no longer change it.
        // 99, like 98 below, is a status no case expects.
        if (limits.asNobody && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(99);
        if (output == Output::Parameters) {
            std::signal(SIGXFSZ, SIG_IGN);
            // Long enough to cross a small file size limit.
            const ParameterSaveResult saved = SaveParameterFile(path, "0.25" + std::string(8000, ' '), "7");
            ::_exit(saved.status == ParameterSaveStatus::Saved ? 0 : saved.status == ParameterSaveStatus::Failed ? 1 : 3);
        }
        const char* option = output == Output::Csv ? "--csv" : "-o";
        ::execl(REZONIX_PLOT, REZONIX_PLOT, "--ratio", "3", option, path.c_str(), static_cast<char*>(nullptr));
        ::_exit(98);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A writer killed by a signal gets 128 plus its number, 139 for a segmentation fault, and so
    // matches no expected status.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool AsRoot()
{
    return ::geteuid() == 0;
}

// A folder on a 64 KiB tmpfs of its own, filled to the brim after setUp runs.
class FullDisk {
public:
    explicit FullDisk(const std::string& folder) : m_folder(folder)
    {
        ::mkdir(folder.c_str(), 0755);
        // A failed mount is only remembered here; the destructor unmounts nothing it did not
        // mount.
        m_mounted = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k,mode=0755") == 0;
    }
    ~FullDisk()
    {
        if (m_mounted)
            ::umount(m_folder.c_str());
    }
    bool Mounted() const { return m_mounted; }
    // Whatever a case needs on the disk has to be written before this, as no room is left
    // afterwards.
    void Fill() const
    {
        const int fd = ::open((m_folder + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
        const std::string block(4096, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        // The last partial block too.
        while (::write(fd, "f", 1) > 0) {
        }
        ::close(fd);
    }

private:
    std::string m_folder;
    bool m_mounted = false;
};

// One row of the table: a scene, the limits for the writer, the expected exit status for each kind
// of output, and a check of what is left.
struct Case {
    const char* name;
    bool needsRoot;
    // Makes the scene in folder and returns the path to write to.
    std::function<std::string(const std::string& folder, const std::string& extension)> setUp;
    Limits limits;
    int chartStatus;       // the CSV and the PNG
    // Kept apart from chartStatus because the parameters may be left alone, status 3, where a
    // chart is written or fails.
    int parametersStatus;
    // What must hold afterwards; "" when it does.
    std::function<std::string(const std::string& path, Output output)> check;
};

const std::string kOld = "old content that must survive\n";

std::string OldIntact(const std::string& path, Output)
{
    return Read(path) == kOld ? "" : "the old file changed: " + Read(path).substr(0, 40);
}

// rfind with position 0 asks whether the content starts with the signature; the rest is not
// compared.
std::string NewWritten(const std::string& path, Output output)
{
    return Read(path).rfind(Signature(output), 0) == 0 ? "" : "not the new content: " + Read(path).substr(0, 20);
}

// Compares the whole listing, so a leftover temporary file and a missing target both show.
std::string NoTemporaryBeside(const std::string& path, std::set<std::string> expected)
{
    const std::string folder = path.substr(0, path.rfind('/'));
    return Entries(folder) == expected ? "" : "something was left in the folder";
}

class FileOutputsTest : public ::testing::TestWithParam<Output> {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this must be an array of its own and
        // m_root is copied from it afterwards.
        char folder[] = "/tmp/rezonix-outputs-XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        m_root = folder;
        ::chmod(m_root.c_str(), 0755);  // for the case run as nobody
    }
    void TearDown() override { ASSERT_EQ(std::system(("rm -rf '" + m_root + "'").c_str()), 0); }

    std::string m_root;
};

TEST_P(FileOutputsTest, FailuresKeepTheOldFileAndOnlyRegularFilesAreReplaced)
{
    const Output output = GetParam();
    std::unique_ptr<FullDisk> disk;
    std::thread reader;
    // Written by the reader thread, so it is looked at only after the join.
    std::string readerGot;

    const Case cases[] = {
        {"full disk", true,
         [&](const std::string& folder, const std::string& ext) {
             disk = std::make_unique<FullDisk>(folder + "/disk");
             const std::string path = folder + "/disk/old" + ext;
             Write(path, kOld);
             disk->Fill();
             return disk->Mounted() ? path : std::string();
         },
         {}, 1, 1,
         [](const std::string& path, Output o) {
             const std::string intact = OldIntact(path, o);
             return intact.empty() ? NoTemporaryBeside(path, {"filler", path.substr(path.rfind('/') + 1)}) : intact;
         }},
        {"file size limit", false,
         [](const std::string& folder, const std::string& ext) {
             // The test process writes the old file without a limit. The child may then write no
             // file past 1024 bytes, and the parameter text alone is 4 + 8000 = 8004.
             Write(folder + "/old" + ext, kOld);
             return folder + "/old" + ext;
         },
         {1024, false}, 1, 1,
         [](const std::string& path, Output o) {
             const std::string intact = OldIntact(path, o);
             return intact.empty() ? NoTemporaryBeside(path, {path.substr(path.rfind('/') + 1)}) : intact;
         }},
        {"FIFO with a reader", false,
         [&](const std::string& folder, const std::string& ext) {
             const std::string path = folder + "/fifo" + ext;
             ::mkfifo(path.c_str(), 0644);
             // The parameters are expected to leave a FIFO alone, so a reader would wait forever
             // for a writer.
             if (output != Output::Parameters) {
                 reader = std::thread([path, &readerGot] { readerGot = Read(path); });
             }
             return path;
         },
         {}, 0, 3,
         [&](const std::string& path, Output o) -> std::string {
             if (reader.joinable())
                 reader.join();
             if (Type(path) != S_IFIFO)
                 return "the FIFO was replaced";
             if (o != Output::Parameters && readerGot.rfind(Signature(o), 0) != 0)
                 return "the reader did not get the content";
             return "";
         }},
        // The chart's format comes from the name, so a link gives /dev/null one.
        {"/dev/null", false,
         [](const std::string& folder, const std::string& ext) {
             if (ext != ".png")
                 return std::string("/dev/null");
             ::symlink("/dev/null", (folder + "/null.png").c_str());
             return folder + "/null.png";
         },
         {}, 0, 3,
         [](const std::string& path, Output) { return Type(path) == S_IFCHR ? "" : "/dev/null was replaced"; }},
        {"symbolic link to a full device", false,
         [](const std::string& folder, const std::string& ext) {
             // /dev/full opens like any device but refuses every write as if the disk were full,
             // so the charts must report failure.
             const std::string path = folder + "/full" + ext;
             ::symlink("/dev/full", path.c_str());
             return path;
         },
         {}, 1, 3,
         [](const std::string& path, Output) -> std::string {
             struct stat st {};
             // lstat looks at the link itself, while Type looks through it at the device; both
             // have to be unchanged.
             if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
                 return "the link was replaced";
             return Type("/dev/full") == S_IFCHR ? "" : "/dev/full was replaced";
         }},
        {"read-only folder, writable file, full disk", true,
         [&](const std::string& folder, const std::string& ext) {
             disk = std::make_unique<FullDisk>(folder + "/disk");
             const std::string path = folder + "/disk/old" + ext;
             // With mode 0666 the file can be opened for writing by nobody, but the 0555 folder
             // takes no new file beside it. Writing in place would empty the old file with no room
             // for the new content, so the writer has to fail first.
             Write(path, kOld);
             ::chmod(path.c_str(), 0666);
             disk->Fill();
             ::chmod((folder + "/disk").c_str(), 0555);
             return disk->Mounted() ? path : std::string();
         },
         {RLIM_INFINITY, true}, 1, 1, OldIntact},
        {"0444 file, as root", true,
         [](const std::string& folder, const std::string& ext) {
             Write(folder + "/old" + ext, kOld);
             ::chmod((folder + "/old" + ext).c_str(), 0444);
             return folder + "/old" + ext;
         },
         {}, 0, 3,
         [](const std::string& path, Output o) -> std::string {
             struct stat st {};
             ::stat(path.c_str(), &st);
             // Root is not held back by the mode, so the charts do get written; the file must
             // still be 0444 afterwards.
             if ((st.st_mode & 0777) != 0444)
                 return "the mode changed";
             // A read-only "parameters.ini" is never written, even by root.
             return o == Output::Parameters ? OldIntact(path, o) : NewWritten(path, o);
         }},
        {"255-byte name", false,
         [](const std::string& folder, const std::string& ext) {
             // 255 bytes is the longest name Linux file systems commonly take: with ".csv" that is
             // 251 n's and 4 more. A temporary name made by lengthening this one would not fit.
             const std::string path = folder + "/" + std::string(255 - ext.size(), 'n') + ext;
             Write(path, kOld);
             return path;
         },
         {}, 0, 0, NewWritten},
        {"name that is not UTF-8", false,
         [](const std::string& folder, const std::string& ext) { return folder + "/a\xff" + ext; }, {}, 0, 0,
         [](const std::string& path, Output o) -> std::string {
             const std::string name = path.substr(path.rfind('/') + 1);
             // The byte 0xff never occurs in UTF-8, so a name that went through a text conversion
             // would come back as other bytes.
             if (Entries(path.substr(0, path.rfind('/'))) != std::set<std::string>{name})
                 return "not written under its own bytes";
             return NewWritten(path, o);
         }},
    };

    const std::string extension = output == Output::Png ? ".png" : output == Output::Csv ? ".csv" : ".ini";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !AsRoot()) {
            std::cout << "[ skipped  ] " << NameOf(output) << ", " << c.name << ": needs root\n";
            continue;
        }
        // The row's index names its folder, "/2" for the third; this works because c refers into
        // the array and is no copy.
        const std::string folder = m_root + "/" + std::to_string(&c - cases);
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        const std::string path = c.setUp(folder, extension);
        if (path.empty()) {
            std::cout << "[ skipped  ] " << NameOf(output) << ", " << c.name << ": cannot mount a tmpfs here\n";
            disk.reset();
            continue;
        }
        const int status = WriteOutput(output, path, c.limits);
        EXPECT_EQ(status, output == Output::Parameters ? c.parametersStatus : c.chartStatus);
        EXPECT_EQ(c.check(path, output), "");
        if (reader.joinable()) {
            // A writer that never came: let the reader go.
            const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            reader.join();
        }
        // After check, which still reads the disk, and before TearDown, whose rm -rf could not
        // remove a mounted folder.
        disk.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Outputs, FileOutputsTest,
                         ::testing::Values(Output::Parameters, Output::Csv, Output::Png),
                         [](const ::testing::TestParamInfo<Output>& info) { return NameOf(info.param); });

}  // namespace
