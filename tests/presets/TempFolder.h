/*
 * Gives each test a uniquely named folder under the system temp directory, made by mkdtemp and
 * removed with its contents on destruction. It also points HOME at such a folder and restores it
 * afterwards. Neither class can be copied, so exactly one object owns each folder.
 */
#pragma once

// Temporary folders and a temporary HOME for preset tests, removed afterwards.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include <stdlib.h>

namespace vitrel_test {

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "vitrel-presets")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        // mkdtemp fills in the XXXXXX in place, which is why the pattern is mutable and is read
        // back as the path.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
        path_ = pattern;
    }
    ~TempFolder()
    {
        // Removal errors are swallowed so that destruction never throws.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Points HOME at a fresh folder for the object's lifetime.
class TempHome {
public:
    TempHome()
    {
        // folder_ already exists when the body runs. previous_ stays empty when HOME was unset,
        // and the destructor then unsets it again.
        if (const char* home = std::getenv("HOME")) previous_ = home;
        ::setenv("HOME", folder_.path().c_str(), 1);
    }
    ~TempHome()
    {
        if (previous_) {
            ::setenv("HOME", previous_->c_str(), 1);
        } else {
            ::unsetenv("HOME");
        }
    }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::string& path() const { return folder_.path(); }

private:
    TempFolder folder_;
    std::optional<std::string> previous_;
};

}  // namespace vitrel_test
