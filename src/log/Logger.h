#pragma once

#include <atomic>
#include <cstddef>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace vitrel {

enum class LogLevel : int { ERROR = 0, INFO = 1, DEBUG = 2 };

// The process-wide diagnostic log: one file "/tmp/<effect>_plugin_log.txt"
// named after the active effect, the previous session kept as
// "/tmp/<effect>_plugin_log.old". Lines are "[LEVEL] message"; only ERROR
// lines, the session header and the switching line are flushed at once.
//
// /tmp is shared with every local user, so the file is opened and rotated
// relative to a descriptor of /tmp without following symbolic links, created
// 0600, and used only when it is a regular file owned by us with a single
// link. When that cannot be ensured, logging stays off until the next switch.
class Logger {
public:
    static Logger& getInstance();

    // Closes the current file (after a switching line), rotates the file of
    // `effectName` to ".old" and starts a new session file for it.
    void setEffectName(const std::string& effectName);

    void setDebugLevel(LogLevel level);
    // "debug" and "info" in any case select those levels; anything else ERROR.
    void setDebugLevel(const std::string& name);
    LogLevel getDebugLevel() const;

    void logMessage(LogLevel level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // A DEBUG line.
    void logMessage(const char* format, ...) __attribute__((format(printf, 2, 3)));

    void flush();

    // Past this many bytes the file is rotated to ".old" as at a session
    // start and logging goes on in a fresh file: the shipped document logs at
    // DEBUG, every render writes its lines, and /tmp is often memory-backed.
    static constexpr std::size_t kDefaultSizeLimit = 20 * 1024 * 1024;
    void setSizeLimit(std::size_t bytes);

    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

private:
    Logger() = default;
    ~Logger();

    void writeLine(LogLevel level, const char* format, va_list args);
    void closeFileLocked();
    void openSessionFileLocked();
    void countWritten(int characters);

    std::mutex mutex_;
    std::FILE* file_ = nullptr;
    std::string effectName_ = "UnknownEffect";
    std::atomic<LogLevel> level_{LogLevel::ERROR};
    std::size_t written_ = 0;  // bytes in the current file
    std::size_t sizeLimit_ = kDefaultSizeLimit;
};

}  // namespace vitrel
