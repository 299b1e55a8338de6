#include "presets/SmallFiles.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vitrel {
namespace SmallFiles {

namespace {

std::string systemError(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

// Closes a descriptor once, on every path out of a function.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    // Closes now and reports whether the close (which may flush) succeeded.
    bool close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, const std::string& content)
{
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string fileNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool read(const std::string& path, std::size_t maxBytes, std::string& content, std::string& error)
{
    // O_NONBLOCK keeps a FIFO from blocking the open; it is refused just below.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0) {
        error = systemError("cannot open");
        return false;
    }
    struct stat status;
    if (::fstat(file.get(), &status) != 0) {
        error = systemError("cannot stat");
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        error = "not a regular file";
        return false;
    }
    if (static_cast<unsigned long long>(status.st_size) > maxBytes) {
        error = "larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }

    // The size may change while reading; never read past the limit.
    std::string data;
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            error = systemError("cannot read");
            return false;
        }
        if (got == 0) break;
        if (data.size() + static_cast<std::size_t>(got) > maxBytes) {
            error = "larger than " + std::to_string(maxBytes) + " bytes";
            return false;
        }
        data.append(buffer.data(), static_cast<std::size_t>(got));
    }
    content.swap(data);
    return true;
}

bool replace(const std::string& path, const std::string& content, std::string& error)
{
    // Hidden and without the ".xml" ending, so a left-over temporary file of
    // an interrupted save never shows up as a preset.
    std::string temporary = folderOf(path) + "/." + fileNameOf(path) + ".XXXXXX";
    Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (file.get() < 0) {
        error = systemError("cannot create a file");
        return false;
    }
    const auto fail = [&](const char* what) {
        error = systemError(what);
        ::unlink(temporary.c_str());
        return false;
    };
    // mkostemp creates the file private to its owner; presets are ordinary documents.
    if (::fchmod(file.get(), 0644) != 0) return fail("cannot set permissions");
    if (!writeAll(file.get(), content)) return fail("cannot write");
    if (::fsync(file.get()) != 0) return fail("cannot flush to disk");
    if (!file.close()) return fail("cannot close");
    if (::rename(temporary.c_str(), path.c_str()) != 0) return fail("cannot rename into place");

    // Make the rename itself durable; a failure here leaves a complete file.
    Descriptor folder(::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0) ::fsync(folder.get());
    return true;
}

}  // namespace SmallFiles
}  // namespace vitrel
