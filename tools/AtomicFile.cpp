#include "AtomicFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>

#include "ToolError.h"

namespace vitrel {
namespace tools {
namespace {

// The temporary file being written, for the signal handler: a signal
// handler may only reach process-wide state, and unlink is safe to call there.
char pendingPath[PATH_MAX];
volatile std::sig_atomic_t pending = 0;

const int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};

extern "C" void removePendingAndDie(int signal)
{
    if (pending) unlink(pendingPath);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void installCleanupHandlers()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction action {};
        action.sa_handler = removePendingAndDie;
        sigemptyset(&action.sa_mask);
        for (int signal : kCleanupSignals) sigaddset(&action.sa_mask, signal);
        for (int signal : kCleanupSignals) sigaction(signal, &action, nullptr);
    });
}

[[noreturn]] void fail(const std::string& target, const std::string& what)
{
    throw ToolError(kExitImageFile, "cannot write " + target + ": " + what);
}

// Returns 0, or the errno of the failure.
int syncPath(const std::string& path, int flags)
{
    const int fd = open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = fsync(fd) == 0 ? 0 : errno;
    close(fd);
    return error;
}

}  // namespace

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

AtomicFile::AtomicFile(const std::string& target) : target_(target)
{
    installCleanupHandlers();
    const size_t slash = target.rfind('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    const size_t dot = name.rfind('.');
    const std::string extension = dot == std::string::npos || dot == 0 ? "" : name.substr(dot);
    std::string pattern = folderOf(target) + "/." + name + ".XXXXXX" + extension;
    if (pattern.size() >= sizeof pendingPath) fail(target, "the name is too long");

    // Signals stay blocked until the handler knows the file, so none can leave it behind.
    sigset_t block, previous;
    sigemptyset(&block);
    for (int signal : kCleanupSignals) sigaddset(&block, signal);
    sigprocmask(SIG_BLOCK, &block, &previous);
    const int fd = mkostemps(pattern.data(), static_cast<int>(extension.size()), O_CLOEXEC);
    const int error = errno;
    if (fd >= 0) {
        std::memcpy(pendingPath, pattern.c_str(), pattern.size() + 1);
        pending = 1;
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    if (fd < 0) {
        if (error == ENOENT || error == ENOTDIR) fail(target, "the folder " + folderOf(target) + " does not exist");
        fail(target, std::strerror(error));
    }
    // mkstemp makes the file private; the image gets the permissions any new file would.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    close(fd);
    temp_ = pattern;
}

AtomicFile::~AtomicFile()
{
    if (committed_) return;
    unlink(temp_.c_str());
    pending = 0;
}

void AtomicFile::commit()
{
    if (const int error = syncPath(temp_, O_RDONLY)) fail(target_, std::strerror(error));
    if (rename(temp_.c_str(), target_.c_str()) != 0) fail(target_, std::strerror(errno));
    pending = 0;
    committed_ = true;
    // The rename itself reaches the disk with the folder.
    syncPath(folderOf(target_), O_RDONLY | O_DIRECTORY);
}

}  // namespace tools
}  // namespace vitrel
