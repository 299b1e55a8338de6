#include "log/Logger.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vitrel {

namespace {

const char* const kLogFolder = "/tmp";

const char* levelName(LogLevel level)
{
    switch (level) {
    case LogLevel::DEBUG: return "DEBUG";
    case LogLevel::INFO: return "INFO";
    case LogLevel::ERROR: break;
    }
    return "ERROR";
}

// Owns a file descriptor until it is handed over or goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    int release()
    {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// Opens `name` in the folder `dir` for writing without following a link at
// it, and accepts it only as a regular file of ours with no other link, so
// that nothing planted by another user (a link, a hard link, a fifo, a file
// of theirs) is ever written through or truncated.
std::FILE* openPrivateLogFile(int dir, const std::string& name)
{
    // O_NONBLOCK keeps a planted fifo from blocking the open.
    FileDescriptor fd(::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                               S_IRUSR | S_IWUSR));
    if (fd.get() < 0) return nullptr;

    struct stat info;
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || info.st_nlink != 1)
        return nullptr;

    int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return nullptr;
    if (::ftruncate(fd.get(), 0) != 0 || ::fchmod(fd.get(), S_IRUSR | S_IWUSR) != 0) return nullptr;

    std::FILE* file = ::fdopen(fd.get(), "w");
    if (file) fd.release();
    return file;
}

}  // namespace

Logger& Logger::getInstance()
{
    static Logger instance;
    return instance;
}

Logger::~Logger()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!file_) return;
    if (level_.load() >= LogLevel::INFO) std::fputs("[INFO] === Logger Destroyed ===\n", file_);
    closeFileLocked();
}

void Logger::setEffectName(const std::string& effectName)
{
    std::lock_guard<std::mutex> lock(mutex_);
    effectName_ = effectName;
    if (file_) {
        std::fprintf(file_, "[INFO] === Switching to new effect: %s ===\n", effectName.c_str());
        closeFileLocked();
    }
    openSessionFileLocked();
}

void Logger::closeFileLocked()
{
    std::fclose(file_);
    file_ = nullptr;
}

void Logger::openSessionFileLocked()
{
    // A name with a slash would lead the open through folders of /tmp that
    // anyone may have planted; such a name gets no log file.
    if (effectName_.find('/') != std::string::npos) return;

    const std::string logName = effectName_ + "_plugin_log.txt";
    const std::string oldName = effectName_ + "_plugin_log.old";
    const std::string logPath = std::string(kLogFolder) + "/" + logName;

    FileDescriptor dir(::open(kLogFolder, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) return;

    // Renaming moves whatever is at the log path (a link stays a link), so it
    // never touches what a planted link points to. If it fails, the file left
    // at the log path is truncated below when it is ours, and refused otherwise.
    struct stat existing;
    if (::fstatat(dir.get(), logName.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0)
        ::renameat(dir.get(), logName.c_str(), dir.get(), oldName.c_str());

    file_ = openPrivateLogFile(dir.get(), logName);
    if (!file_) return;

    written_ = 0;
    countWritten(std::fprintf(file_, "=== %s Plugin Session Started ===\n", effectName_.c_str()));
    std::fflush(file_);

    char timeText[64] = "";
    std::time_t now = std::time(nullptr);
    std::tm local;
    if (::localtime_r(&now, &local)) std::strftime(timeText, sizeof timeText, "%Y-%m-%d %H:%M:%S", &local);
    countWritten(std::fprintf(file_, "Session time: %s\n", timeText));
    countWritten(std::fprintf(file_, "Log file: %s\n", logPath.c_str()));
    countWritten(std::fprintf(file_, "Debug level: %s\n", levelName(level_.load())));
    std::fflush(file_);
}

void Logger::setDebugLevel(LogLevel level)
{
    level_.store(level);
}

void Logger::setDebugLevel(const std::string& name)
{
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "debug")
        setDebugLevel(LogLevel::DEBUG);
    else if (lower == "info")
        setDebugLevel(LogLevel::INFO);
    else
        setDebugLevel(LogLevel::ERROR);
}

LogLevel Logger::getDebugLevel() const
{
    return level_.load();
}

void Logger::logMessage(LogLevel level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    writeLine(level, format, args);
    va_end(args);
}

void Logger::logMessage(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    writeLine(LogLevel::DEBUG, format, args);
    va_end(args);
}

void Logger::writeLine(LogLevel level, const char* format, va_list args)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (level > level_.load() || !file_) return;

    countWritten(std::fprintf(file_, "[%s] ", levelName(level)));
    countWritten(std::vfprintf(file_, format, args));
    countWritten(std::fputc('\n', file_) == EOF ? -1 : 1);
    if (level == LogLevel::ERROR) std::fflush(file_);

    if (written_ >= sizeLimit_) {
        std::fprintf(file_, "[INFO] === Log file reached %zu bytes, continuing in a new file ===\n", written_);
        closeFileLocked();
        openSessionFileLocked();
    }
}

void Logger::countWritten(int characters)
{
    if (characters > 0) written_ += static_cast<std::size_t>(characters);
}

void Logger::setSizeLimit(std::size_t bytes)
{
    std::lock_guard<std::mutex> lock(mutex_);
    sizeLimit_ = bytes;
}

void Logger::flush()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (file_) std::fflush(file_);
}

}  // namespace vitrel
