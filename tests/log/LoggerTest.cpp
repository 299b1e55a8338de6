/*
 * Tests the process-wide Logger singleton through its public calls: set a level, set an effect
 * name (which opens /tmp/<name>_plugin_log.txt and writes a session header), log lines, flush,
 * then read the files back. Each header is four lines (start banner, session time, log path,
 * level), so message lines begin at index 4. The fixture gives every test a name unique to its
 * test and process, and moves the shared logger to a throwaway name afterwards so the next test
 * starts from a closed file. Later tests cover rotation into the ".old" file, thread safety,
 * shutdown output and refusal to write through objects planted in /tmp.
 */
#include "log/Logger.h"
#include "LogLines.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace vitrel;

namespace {

using vitrel_test::readLines;
using vitrel_test::readText;

// The temporary stream is closed at the end of this statement, so the text is on disk before the
// caller's next step; an existing file is truncated.
void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path) << text;
}

// Every test logs under an effect name of its own, since tests run in
// parallel processes that share /tmp.
class LoggerTest : public ::testing::Test {
protected:
    // The pid in the name keeps parallel processes apart, and cleanUp removes anything a previous
    // run left at these paths.
    void SetUp() override
    {
        name = std::string("LoggerTest ") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + " " +
               std::to_string(::getpid());
        logPath = "/tmp/" + name + "_plugin_log.txt";
        oldPath = "/tmp/" + name + "_plugin_log.old";
        victimPath = "/tmp/" + name + "_victim";
        cleanUp();
    }

    // The singleton outlives each test, so the size limit is restored here; switching to the
    // "done" name closes this test's files before they are removed.
    void TearDown() override
    {
        // Leave the shared log pointing at a name no other test uses.
        Logger::getInstance().setSizeLimit(Logger::kDefaultSizeLimit);
        Logger::getInstance().setEffectName(name + " done");
        cleanUp();
        ::unlink(("/tmp/" + name + " done_plugin_log.txt").c_str());
        ::unlink(("/tmp/" + name + " done_plugin_log.old").c_str());
    }

    // Both unlink and rmdir are tried on each path because some tests plant a directory at oldPath
    // or victimPath; whichever call does not fit the object simply fails.
    void cleanUp()
    {
        for (const std::string& path : {logPath, oldPath, victimPath}) {
            ::unlink(path.c_str());
            ::rmdir(path.c_str());
        }
    }

    std::string name, logPath, oldPath, victimPath;
};

// Seven lines are expected: the four header lines plus three messages. Both DEBUG lines logged at
// INFO are dropped, which shows that a call without a level counts as DEBUG.
TEST_F(LoggerTest, WritesSessionHeaderAndFiltersLinesByLevel)
{
    Logger& log = Logger::getInstance();
    log.setDebugLevel(LogLevel::INFO);
    log.setEffectName(name);
    log.logMessage(LogLevel::INFO, "value %d of %s", 7, "seven");
    log.logMessage(LogLevel::DEBUG, "hidden at INFO");
    log.logMessage("hidden without level");
    log.setDebugLevel(LogLevel::DEBUG);
    log.logMessage(LogLevel::DEBUG, "explicit debug");
    log.logMessage("implicit debug %.1f", 2.5);
    log.flush();

    std::vector<std::string> lines = readLines(logPath);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "=== " + name + " Plugin Session Started ===");
    EXPECT_EQ(lines[1].rfind("Session time: ", 0), 0u);
    // The timestamp changes on every run, so only its prefix and fixed width are checked.
    EXPECT_EQ(lines[1].size(), std::string("Session time: 2026-12-11 15:43:05").size());
    EXPECT_EQ(lines[2], "Log file: " + logPath);
    EXPECT_EQ(lines[3], "Debug level: INFO");
    EXPECT_EQ(lines[4], "[INFO] value 7 of seven");
    EXPECT_EQ(lines[5], "[DEBUG] explicit debug");
    EXPECT_EQ(lines[6], "[DEBUG] implicit debug 2.5");
}

// With ERROR set, the INFO and DEBUG lines are dropped, leaving four header lines and one error
// line.
TEST_F(LoggerTest, ErrorLevelWritesOnlyErrorsAndFlushesThemAtOnce)
{
    Logger& log = Logger::getInstance();
    log.setDebugLevel(LogLevel::ERROR);
    log.setEffectName(name);
    log.logMessage(LogLevel::INFO, "info");
    log.logMessage("debug");
    log.logMessage(LogLevel::ERROR, "failed: %s", "reason");

    // No flush call: the ERROR line must already be in the file.
    std::vector<std::string> lines = readLines(logPath);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3], "Debug level: ERROR");
    EXPECT_EQ(lines[4], "[ERROR] failed: reason");
}

// Level names are matched without regard to case. Anything else falls back to ERROR, including
// "warning", the empty string and a name with a trailing space.
TEST_F(LoggerTest, LevelNames)
{
    const struct {
        const char* text;
        LogLevel level;
    } cases[] = {
        {"debug", LogLevel::DEBUG}, {"DeBuG", LogLevel::DEBUG}, {"INFO", LogLevel::INFO},
        {"info", LogLevel::INFO},   {"error", LogLevel::ERROR}, {"warning", LogLevel::ERROR},
        {"none", LogLevel::ERROR},  {"", LogLevel::ERROR},      {"debug ", LogLevel::ERROR},
    };
    Logger& log = Logger::getInstance();
    for (const auto& c : cases) {
        // Starting from a level other than the expected one means a parse that changed nothing
        // cannot pass by accident.
        log.setDebugLevel(c.level == LogLevel::DEBUG ? LogLevel::ERROR : LogLevel::DEBUG);
        log.setDebugLevel(std::string(c.text));
        EXPECT_EQ(log.getDebugLevel(), c.level) << '"' << c.text << '"';
    }
}

// Opening a name whose log already exists moves that log to ".old" and drops the older ".old".
// Setting the same name a second time first writes a "Switching" line, then rotates again, so
// ".old" holds four header lines, "first" and the switch notice.
TEST_F(LoggerTest, SwitchingKeepsExactlyOnePreviousSession)
{
    Logger& log = Logger::getInstance();
    log.setDebugLevel(LogLevel::INFO);
    writeText(oldPath, "older session\n");
    writeText(logPath, "earlier session\n");

    log.setEffectName(name);
    EXPECT_EQ(readText(oldPath), "earlier session\n");
    log.logMessage(LogLevel::INFO, "first");
    log.setEffectName(name);
    log.logMessage(LogLevel::INFO, "second");
    log.flush();

    std::vector<std::string> previous = readLines(oldPath);
    ASSERT_EQ(previous.size(), 6u);
    EXPECT_EQ(previous[0], "=== " + name + " Plugin Session Started ===");
    EXPECT_EQ(previous[4], "[INFO] first");
    EXPECT_EQ(previous[5], "[INFO] === Switching to new effect: " + name + " ===");

    std::vector<std::string> current = readLines(logPath);
    ASSERT_EQ(current.size(), 5u);
    EXPECT_EQ(current[0], "=== " + name + " Plugin Session Started ===");
    EXPECT_EQ(current[4], "[INFO] second");

    struct stat info;
    ASSERT_EQ(::stat(logPath.c_str(), &info), 0);
    // The log is created readable and writable by its owner only.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// 4 threads of 500 lines give 2000 lines after the header. Each line must parse whole, and each
// thread's numbers must appear in increasing order.
TEST_F(LoggerTest, ConcurrentLinesNeverInterleave)
{
    Logger& log = Logger::getInstance();
    log.setDebugLevel(LogLevel::INFO);
    log.setEffectName(name);
    const int threads = 4, linesPerThread = 500;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&log, t] {
            for (int i = 0; i < linesPerThread; ++i)
                log.logMessage(LogLevel::INFO, "thread %d line %d %s", t, i, "abcdefghijklmnopqrstuvwxyz");
        });
    for (std::thread& worker : workers) worker.join();
    log.flush();

    std::vector<std::string> lines = readLines(logPath);
    ASSERT_EQ(lines.size(), 4u + threads * linesPerThread);
    std::vector<int> next(threads, 0);
    for (size_t i = 4; i < lines.size(); ++i) {
        int t = -1, n = -1;
        char tail[32] = "";
        // %31s leaves room for the terminator in tail[32]; the 26-letter tail fits.
        ASSERT_EQ(std::sscanf(lines[i].c_str(), "[INFO] thread %d line %d %31s", &t, &n, tail), 3) << lines[i];
        ASSERT_TRUE(t >= 0 && t < threads);
        EXPECT_EQ(n, next[t]++);
        EXPECT_STREQ(tail, "abcdefghijklmnopqrstuvwxyz");
    }
}

// The log's closing line, written when the process ends, is an INFO line:
// it appears at INFO and DEBUG, and not at ERROR.
TEST_F(LoggerTest, ClosingLineAtProcessEndFollowsTheLevel)
{
    const struct {
        LogLevel level;
        const char* lastLine;
    } cases[] = {
        {LogLevel::ERROR, "[ERROR] last words"},
        {LogLevel::INFO, "[INFO] === Logger Destroyed ==="},
        {LogLevel::DEBUG, "[INFO] === Logger Destroyed ==="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.level));
        // EXPECT_EXIT runs the block in a child process, so the singleton is destroyed at that
        // child's exit and the parent reads what it left in the file. At ERROR the INFO closing
        // line is filtered out, so "last words" stays last.
        EXPECT_EXIT(
            {
                Logger& log = Logger::getInstance();
                log.setDebugLevel(c.level);
                log.setEffectName(name);
                log.logMessage(LogLevel::ERROR, "last words");
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "");
        const std::vector<std::string> lines = readLines(logPath);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.lastLine);
    }
}

// A long session rotates its file at the size limit as a new session would:
// the previous part is kept as ".old", ending with the line that says so, and
// no line is lost or split between the two files that remain.
TEST_F(LoggerTest, RotatesAtTheSizeLimitKeepingOnePreviousPart)
{
    // Roughly 500 lines of about 40 bytes make some 20 KB against a 4096-byte limit. Only one
    // previous part survives, so the kept lines start partway through the run.
    Logger& log = Logger::getInstance();
    log.setDebugLevel(LogLevel::DEBUG);
    const std::size_t limit = 4096;
    log.setSizeLimit(limit);
    log.setEffectName(name);
    const int count = 500;  // about 40 bytes each: several rotations
    for (int i = 0; i < count; ++i) log.logMessage(LogLevel::DEBUG, "line %04d of the long session", i);
    log.flush();

    const std::vector<std::string> previous = readLines(oldPath);
    const std::vector<std::string> current = readLines(logPath);
    ASSERT_GE(previous.size(), 6u);
    ASSERT_GE(current.size(), 5u);
    for (const std::vector<std::string>* part : {&previous, &current}) {
        EXPECT_EQ((*part)[0], "=== " + name + " Plugin Session Started ===");
        EXPECT_EQ((*part)[3], "Debug level: DEBUG");
    }
    EXPECT_EQ(previous.back().rfind("[INFO] === Log file reached ", 0), 0u) << previous.back();
    // The previous part may pass the limit by the line that crossed it plus the rotation notice.
    EXPECT_LE(readText(oldPath).size(), limit + 128);
    EXPECT_LT(readText(logPath).size(), limit);

    // The lines of both parts run on without a gap up to the last one.
    std::vector<std::string> lines(previous.begin() + 4, previous.end() - 1);
    lines.insert(lines.end(), current.begin() + 4, current.end());
    // The first kept number fixes how many lines must follow; for example, if it is 350, the two
    // parts together must hold 150 consecutive lines ending at 499.
    int first = -1;
    ASSERT_EQ(std::sscanf(lines.front().c_str(), "[DEBUG] line %d", &first), 1) << lines.front();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(count - first));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "[DEBUG] line %04d of the long session", first + static_cast<int>(i));
        ASSERT_EQ(lines[i], expected);
    }
}

// What another local user may have planted in /tmp before the plug-in starts.
// A folder at the ".old" path makes the rotation fail, so the open itself
// meets the planted object.
enum class Plant {
    SymlinkAtLog,
    SymlinkAtLogRenameFails,
    SymlinkAtOld,
    HardLinkAtLogRenameFails,
    FifoAtLogRenameFails,
    ForeignFileAtLogRenameFails
};

TEST_F(LoggerTest, NeverWritesThroughPlantedPaths)
{
    const struct {
        Plant plant;
        const char* what;
        bool logs;  // a fresh private log file can still be started
    } cases[] = {
        {Plant::SymlinkAtLog, "symlink at log path", true},
        {Plant::SymlinkAtLogRenameFails, "symlink at log path, rotation blocked", false},
        {Plant::SymlinkAtOld, "symlink at old path", true},
        {Plant::HardLinkAtLogRenameFails, "hard link at log path, rotation blocked", false},
        {Plant::FifoAtLogRenameFails, "fifo at log path, rotation blocked", false},
        {Plant::ForeignFileAtLogRenameFails, "other user's file at log path, rotation blocked", false},
    };
    // In every case the victim's text must be unchanged. Where a fresh log can be started, the log
    // path must hold a regular, singly linked file ending with the message. Otherwise any regular
    // file left there must not contain it.
    Logger& log = Logger::getInstance();
    log.setDebugLevel(LogLevel::INFO);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cleanUp();
        const std::string victimText = "must stay intact\n";
        writeText(victimPath, victimText);
        switch (c.plant) {
        case Plant::SymlinkAtLog: ASSERT_EQ(::symlink(victimPath.c_str(), logPath.c_str()), 0); break;
        case Plant::SymlinkAtLogRenameFails:
            ASSERT_EQ(::mkdir(oldPath.c_str(), 0700), 0);
            ASSERT_EQ(::symlink(victimPath.c_str(), logPath.c_str()), 0);
            break;
        case Plant::SymlinkAtOld:
            writeText(logPath, "previous session\n");
            ASSERT_EQ(::symlink(victimPath.c_str(), oldPath.c_str()), 0);
            break;
        case Plant::HardLinkAtLogRenameFails:
            ASSERT_EQ(::mkdir(oldPath.c_str(), 0700), 0);
            ASSERT_EQ(::link(victimPath.c_str(), logPath.c_str()), 0);
            break;
        case Plant::FifoAtLogRenameFails:
            ASSERT_EQ(::mkdir(oldPath.c_str(), 0700), 0);
            ASSERT_EQ(::mkfifo(logPath.c_str(), 0666), 0);
            break;
        case Plant::ForeignFileAtLogRenameFails:
            // Handing a file to another owner needs root, so this case is skipped for other users.
            if (::geteuid() != 0) continue;  // only root can give a file away
            ASSERT_EQ(::mkdir(oldPath.c_str(), 0700), 0);
            writeText(logPath, victimText);
            ASSERT_EQ(::chmod(logPath.c_str(), 0666), 0);
            // The file is made writable by everyone and owned by someone else, so only an
            // ownership check can tell it apart from a log of our own.
            ASSERT_EQ(::chown(logPath.c_str(), 65534, 65534), 0);
            break;
        }

        log.setEffectName(name);
        log.logMessage(LogLevel::ERROR, "secret");
        log.flush();

        EXPECT_EQ(readText(victimPath), victimText);
        struct stat info;
        // lstat reports a symlink at the log path as a link instead of following it to the victim.
        ASSERT_EQ(::lstat(logPath.c_str(), &info), 0);
        if (c.logs) {
            EXPECT_TRUE(S_ISREG(info.st_mode));
            // A link count of 1 rules out a hard link that still shares the victim's data.
            EXPECT_EQ(info.st_nlink, 1u);
            EXPECT_EQ(readLines(logPath).back(), "[ERROR] secret");
        } else if (S_ISREG(info.st_mode)) {
            EXPECT_EQ(readText(logPath).find("secret"), std::string::npos);
        }
        // Close the log before the next case removes what was planted.
        log.setEffectName(name + " done");
    }
}

// victimPath is made a directory, so a name containing a slash would lead into a real folder if it
// were joined into the path. No file may appear there, and logging afterwards must still return
// normally.
TEST_F(LoggerTest, NameWithSlashGetsNoFile)
{
    Logger& log = Logger::getInstance();
    log.setDebugLevel(LogLevel::INFO);
    ASSERT_EQ(::mkdir(victimPath.c_str(), 0700), 0);
    const std::string nested = name + "_victim/inner";
    log.setEffectName(nested);
    log.logMessage(LogLevel::ERROR, "lost");
    struct stat info;
    EXPECT_NE(::lstat(("/tmp/" + nested + "_plugin_log.txt").c_str(), &info), 0);
}

}  // namespace
