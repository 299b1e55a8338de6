#include "presets/DesktopOpener.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vitrel {
namespace DesktopOpener {

namespace {

// The first executable `name` on PATH, looked up before forking: after a fork
// in a multi-threaded host only a few system calls are safe.
std::string findOnPath(const char* name)
{
    const char* path = std::getenv("PATH");
    std::string folders = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        const std::string candidate = folder + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return std::string();
}

}  // namespace

std::string fileAddress(const std::string& path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string address = "file://";
    for (const unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            address += static_cast<char>(c);
        } else {
            address += '%';
            address += hex[c >> 4];
            address += hex[c & 0x0F];
        }
    }
    return address;
}

bool open(const std::string& address, std::string& error)
{
    const std::string opener = findOnPath("xdg-open");
    if (opener.empty()) {
        error = "xdg-open was not found on PATH";
        return false;
    }
    char* const arguments[] = {const_cast<char*>("xdg-open"), const_cast<char*>(address.c_str()), nullptr};

    // Fork twice: the middle process exits at once and is reaped here, so the
    // opener is adopted by init and never becomes our zombie, and the host
    // never waits for the browser.
    const pid_t middle = ::fork();
    if (middle < 0) {
        error = std::string("fork failed: ") + std::strerror(errno);
        return false;
    }
    if (middle == 0) {
        const pid_t openerPid = ::fork();
        if (openerPid == 0) {
            // The browser must not inherit the host's files and sockets.
            ::close_range(3, ~0U, 0);
            ::setsid();
            ::execve(opener.c_str(), arguments, environ);
            ::_exit(127);
        }
        ::_exit(openerPid < 0 ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
        error = "fork failed in the launcher process";
        return false;
    }
    return true;
}

}  // namespace DesktopOpener
}  // namespace vitrel
