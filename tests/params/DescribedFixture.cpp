/*
 * Loads a fixture bundle into the test host and gives tests the plug-in's description of the
 * general context. It also renders property values as text and reads what the plug-in logged. The
 * constructor opens the bundle and loads the plug-in, which has the host send the describe
 * actions; described then returns the general-context descriptor. BundleLog notes the log file's
 * inode and size before loading. lines compares them afterwards to return only the new lines, or
 * the whole file when loading rotated it.
 */
#include "DescribedFixture.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <utility>
#include <sys/stat.h>

#include "ofx/api/ofx_image_effect.h"

namespace host = vitrel::host;

DescribedFixture::DescribedFixture(const std::string& bundle, host::HostConfig config) : host_(std::move(config))
{
    // VITREL_TEST_BUNDLES is the build's bundle directory; "x" opens x.ofx.bundle there.
    host::PluginBinary& binary = host_.openBundle(std::string(VITREL_TEST_BUNDLES) + "/" + bundle + ".ofx.bundle");
    plugin_ = &host_.loadPlugin(binary, "com.quorvel." + bundle);
}

host::Effect& DescribedFixture::described()
{
    host::Effect* effect = plugin_->contextDescriptor(kOfxImageEffectContextGeneral);
    // A null descriptor throws, so tests fail with a message rather than dereferencing null.
    if (effect == nullptr) throw std::runtime_error("the fixture was not described in the general context");
    return *effect;
}

std::vector<std::string> propertyValues(const host::PropertySet& props, const std::string& name)
{
    std::vector<std::string> values;
    const host::Property* property = props.find(name);
    // An absent property gives an empty list, which tests use to check that a property was not
    // set.
    if (property == nullptr) return values;
    switch (property->type) {
    case host::PropertyType::Int:
        for (int value : property->ints) values.push_back(std::to_string(value));
        break;
    case host::PropertyType::Double:
        for (double value : property->doubles) {
            char text[32];
            // "%g" keeps six significant digits and drops trailing zeros, so 0.9 prints 0.9 and
            // 170.0 prints 170.
            std::snprintf(text, sizeof text, "%g", value);
            values.push_back(text);
        }
        break;
    case host::PropertyType::String: values = property->strings; break;
    case host::PropertyType::Pointer:
        // Pointers show only whether they are set, because their addresses change from run to run.
        for (void* value : property->pointers) values.push_back(value ? "pointer" : "null");
        break;
    }
    return values;
}

std::set<std::string> namesSetByPlugin(const host::PropertySet& props)
{
    const std::vector<std::string> names = props.namesSetByPlugin();
    // A set makes the comparison ignore order and duplicates.
    return std::set<std::string>(names.begin(), names.end());
}

namespace {

std::string logPath(const std::string& bundle)
{
    return "/tmp/" + bundle + "_plugin_log.txt";
}

}  // namespace

BundleLog::BundleLog(const std::string& bundle) : path_(logPath(bundle))
{
    struct stat info;
    // A log that does not exist yet leaves inode and offset at 0, so lines() reads any later file
    // from its start.
    if (::stat(path_.c_str(), &info) == 0) {
        inode_ = info.st_ino;
        start_ = info.st_size;
    }
}

std::vector<std::string> BundleLog::lines(host::Plugin* flushThrough) const
{
    // A second Describe makes the plug-in write an ERROR line, which flushes the buffered
    // lower-level lines before the file is read.
    if (flushThrough != nullptr) flushThrough->describeAgain();
    std::ifstream file(path_);
    // A plug-in loaded afresh moves the previous log to ".old" and starts a
    // new one, which is read whole; otherwise only the lines added since.
    struct stat info;
    // Drops the four-character ".txt" suffix: /tmp/b_plugin_log.txt becomes /tmp/b_plugin_log.old.
    const std::string oldPath = path_.substr(0, path_.size() - 4) + ".old";
    // If the .old file has the noted inode, the file noted at construction was moved aside, so the
    // current file is new and read whole.
    const bool rotated = ::stat(oldPath.c_str(), &info) == 0 && info.st_ino == inode_;
    // Seeking only when the same file is still in place means a replaced file is read from its
    // start.
    if (!rotated && ::stat(path_.c_str(), &info) == 0 && info.st_ino == inode_) file.seekg(start_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}
