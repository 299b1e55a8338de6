/*
 * Runs the vitrel-render executable named by VITREL_RENDER_TOOL in a forked child and hands back
 * its exit code and everything it printed. The child's standard output and error go to two capture
 * files. Both CaptureFile objects exist before the fork, so parent and child share their
 * descriptors. The parent reads the files only after waitpid has returned, and the destructors
 * unlink them whether the run returns or throws.
 */
#include "ToolRunner.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vitrel {
namespace tools {
namespace test {
namespace {

// A temporary file that receives one output stream of the tool; removed
// again however the run ends.
class CaptureFile {
public:
    explicit CaptureFile(const std::string& stream) : path_("/tmp/vitrel-render-" + stream + "-XXXXXX")
    {
        // mkstemp overwrites the trailing XXXXXX of path_ in place and opens the new file, which
        // is why path_ must be a writable string.
        fd_ = mkstemp(path_.data());
        if (fd_ < 0) throw std::runtime_error("cannot create a file to capture " + stream);
    }
    ~CaptureFile()
    {
        close(fd_);
        unlink(path_.c_str());
    }
    CaptureFile(const CaptureFile&) = delete;
    CaptureFile& operator=(const CaptureFile&) = delete;

    int fd() const { return fd_; }
    std::string text() const
    {
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::string path_;
    int fd_ = -1;
};

}  // namespace

ToolRun runTool(const std::vector<std::string>& args, const std::vector<std::string>& environment, long fileSizeLimit)
{
    const CaptureFile out("out");
    const CaptureFile err("err");

    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("cannot start vitrel-render");
    if (child == 0) {
        // After dup2 the tool's descriptors 1 and 2 are the capture files, so anything it prints
        // lands there for text() to read back.
        dup2(out.fd(), 1);
        dup2(err.fd(), 2);
        // putenv keeps the pointer rather than a copy, so each entry must live until execv; the
        // caller's vector does.
        for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
        if (fileSizeLimit > 0) {
            // Soft and hard limit are both the cap, so the tool cannot raise it again.
            const rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(VITREL_RENDER_TOOL));
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(VITREL_RENDER_TOOL, argv.data());
        // Reached only when execv fails; _exit ends the child at once, so its copies of the
        // capture files are never unlinked while the parent still needs them.
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) throw std::runtime_error("lost track of vitrel-render");

    ToolRun run;
    // A signal becomes 128 plus its number, as a shell reports it: a SIGXFSZ kill or a SIGKILL (9)
    // gives 137.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = out.text();
    run.err = err.text();
    return run;
}

}  // namespace test
}  // namespace tools
}  // namespace vitrel
