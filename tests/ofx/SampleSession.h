#pragma once

// The sample plug-in's bundle loaded into our host, as each support-layer
// test starts from it, plus helpers for failure injection and images.

#include <array>
#include <memory>
#include <ostream>
#include <string>

#include "host/EffectInstance.h"
#include "host/Host.h"
#include "host/Image.h"
#include "host/Plugin.h"

namespace vitrel {
namespace host {
// Readable failure messages for parameter values (found by gtest through ADL).
void PrintTo(const ParamValue& value, std::ostream* out);
}  // namespace host

namespace ofxtest {

inline const char* const kSampleId = "com.quorvel.vitrel_sample";

class SampleSession {
public:
    explicit SampleSession(const host::HostConfig& config = host::HostConfig());
    ~SampleSession();
    SampleSession(const SampleSession&) = delete;
    SampleSession& operator=(const SampleSession&) = delete;

    host::Host& host() { return host_; }
    host::PluginBinary& binary() { return *binary_; }
    // Loads and describes the sample (throws ActionError when it refuses).
    host::Plugin& plugin();
    host::EffectInstance& instance(const std::string& context = "OfxImageEffectContextFilter");

private:
    host::Host host_;
    host::PluginBinary* binary_ = nullptr;
    host::Plugin* plugin_ = nullptr;
};

// Makes the sample throw at `point` ("render:runtime", ...) while in scope.
class InjectedFailure {
public:
    explicit InjectedFailure(const std::string& failurePoint);
    ~InjectedFailure();
    InjectedFailure(const InjectedFailure&) = delete;
    InjectedFailure& operator=(const InjectedFailure&) = delete;
};

// A float RGBA image whose pixels differ by position and channel.
std::shared_ptr<host::Image> patternImage(const OfxRectI& bounds, const host::ImageLayout& layout = {});

// Connects a pattern image to the instance's Source clip and a black one
// of the same bounds to its Output clip.
struct ConnectedImages {
    std::shared_ptr<host::Image> source;
    std::shared_ptr<host::Image> output;
};
ConnectedImages connectImages(host::EffectInstance& instance, const OfxRectI& bounds);

// What the sample's invert gives for one source pixel at `amount`.
std::array<float, 4> inverted(const std::array<float, 4>& source, float amount);

}  // namespace ofxtest
}  // namespace vitrel
