#pragma once

// Writes a file completely or not at all. The content goes to a hidden
// temporary file in the target's folder (same file system, so the final
// rename is atomic), which replaces the target only once it is complete and
// on disk. A failure, or SIGINT, SIGTERM, SIGHUP or SIGXFSZ (file size
// limit) during the write, removes the temporary file and leaves any earlier
// target untouched.

#include <string>

namespace vitrel {
namespace tools {

// The folder a file name lies in: "." for a bare name.
std::string folderOf(const std::string& path);

class AtomicFile {
public:
    // Creates the temporary file; throws ToolError (kExitImageFile).
    explicit AtomicFile(const std::string& target);
    // Removes the temporary file unless it was committed.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Where to write the content. It keeps the target's extension, for
    // writers that go by the name.
    const std::string& path() const { return temp_; }
    // Flushes the temporary file to disk and renames it over the target;
    // throws ToolError (kExitImageFile).
    void commit();

private:
    std::string target_;
    std::string temp_;
    bool committed_ = false;
};

}  // namespace tools
}  // namespace vitrel
