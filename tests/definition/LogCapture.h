#pragma once

#include "log/Logger.h"
#include "LogLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unistd.h>

// Points the process-wide log at a file of this test's own (tests run in
// parallel processes that share /tmp) at DEBUG level, and reads back the
// message lines written since. On destruction the log moves to a name no
// other test uses and the files are removed.
class LogCapture {
public:
    LogCapture()
    {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        name_ = std::string("DefinitionTest ") + test->test_suite_name() + "." + test->name() + " " +
                std::to_string(::getpid());
        removeFiles(name_);
        vitrel::Logger::getInstance().setDebugLevel(vitrel::LogLevel::DEBUG);
        vitrel::Logger::getInstance().setEffectName(name_);
    }

    ~LogCapture()
    {
        vitrel::Logger::getInstance().setEffectName(name_ + " done");
        removeFiles(name_);
        removeFiles(name_ + " done");
    }

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The "[LEVEL] text" lines written so far, without the session header.
    std::vector<std::string> lines() const
    {
        vitrel::Logger::getInstance().flush();
        std::vector<std::string> result;
        for (const std::string& line : vitrel_test::readLines("/tmp/" + name_ + "_plugin_log.txt"))
            if (line.rfind("[", 0) == 0) result.push_back(line);
        return result;
    }

    // The texts of the lines of one level ("ERROR", "INFO", "DEBUG").
    std::vector<std::string> texts(const std::string& level) const
    {
        const std::string prefix = "[" + level + "] ";
        std::vector<std::string> result;
        for (const std::string& line : lines())
            if (line.rfind(prefix, 0) == 0) result.push_back(line.substr(prefix.size()));
        return result;
    }

private:
    static void removeFiles(const std::string& name)
    {
        ::unlink(("/tmp/" + name + "_plugin_log.txt").c_str());
        ::unlink(("/tmp/" + name + "_plugin_log.old").c_str());
    }

    std::string name_;
};
