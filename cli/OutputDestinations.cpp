#include "cli/OutputDestinations.h"

#include <optional>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/PathParts.h"

namespace {

// Where an output ends up: a file by its device and inode, a new file by its
// folder's and its name, or standard output.
struct Destination {
    std::string option;  // as the user would name it: "--csv", "-o"
    std::string path;    // "-" for standard output
    bool shared = false;  // a character device: written into by anyone
    std::optional<std::pair<dev_t, ino_t>> file;
    std::optional<std::pair<dev_t, ino_t>> folder;
    std::string name;     // the last part of the path, in that folder
};

Destination Find(const std::string& option, const std::string& path)
{
    Destination d{option, path, false, std::nullopt, std::nullopt, {}};
    struct stat st {};
    if (path == "-") {
        // Standard output redirected to a file or a FIFO is that file too.
        if (::fstat(STDOUT_FILENO, &st) == 0 && !S_ISCHR(st.st_mode))
            d.file = {st.st_dev, st.st_ino};
        return d;
    }
    if (::stat(path.c_str(), &st) == 0) {
        d.shared = S_ISCHR(st.st_mode);
        d.file = {st.st_dev, st.st_ino};
        return d;
    }
    d.name = platform::NameIn(path);
    if (::stat(platform::FolderOf(path).c_str(), &st) == 0)
        d.folder = {st.st_dev, st.st_ino};
    return d;
}

bool Same(const Destination& a, const Destination& b)
{
    if (a.shared || b.shared)
        return false;
    if (a.path == b.path)
        return true;
    if (a.file && a.file == b.file)
        return true;
    return a.folder && a.folder == b.folder && a.name == b.name;
}

}  // namespace

std::string SharedDestinationError(const std::vector<OutputPlace>& places)
{
    std::vector<Destination> outputs;
    for (const OutputPlace& place : places)
        outputs.push_back(Find(place.option, place.path));
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        for (std::size_t j = i + 1; j < outputs.size(); ++j) {
            const Destination& a = outputs[i];
            const Destination& b = outputs[j];
            if (!Same(a, b))
                continue;
            if (a.path == "-" && b.path == "-")
                return a.option + " and " + b.option + " both write to standard output";
            if (a.path == b.path)
                return a.option + " and " + b.option + " both write " + a.path;
            const Destination& out = a.path == "-" ? a : b;
            const Destination& file = a.path == "-" ? b : a;
            if (out.path == "-")
                return file.option + " writes " + file.path + ", which is standard output too";
            return a.option + " " + a.path + " and " + b.option + " " + b.path + " are the same file";
        }
    }
    return {};
}
