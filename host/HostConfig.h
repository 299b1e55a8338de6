#pragma once

// What kind of host to imitate: its name, which optional suites it offers,
// which newer properties it does not know, and faults to inject for tests.

#include <set>
#include <string>
#include <vector>

#include "ofx/api/ofx_core.h"

namespace vitrel {
namespace host {

enum class OptionalSuite { Draw, MultiThread, Message, Parametric };

struct HostConfig {
    std::string name = "com.vitrel.host";
    std::string label = "Vitrel test host";
    std::vector<int> version = {1, 0, 0};

    bool supportsOverlays = true;
    std::set<OptionalSuite> omittedSuites;
    std::vector<std::string> contexts = {"OfxImageEffectContextFilter", "OfxImageEffectContextGeneral",
                                         "OfxImageEffectContextGenerator"};
    std::vector<std::string> pixelDepths = {"OfxBitDepthByte", "OfxBitDepthShort", "OfxBitDepthFloat"};

    // GPU capabilities advertised in the host description ("false", "true" or "needed").
    std::string cudaRenderSupported = "false";
    std::string cudaStreamSupported = "false";

    // Worker threads offered by the multithread suite; 1 makes it run every
    // requested thread one after another, as some hosts do. 0 = hardware count.
    unsigned int threadCount = 0;

    // Names every property set answers with kOfxStatErrUnknown, like a host that predates them.
    std::vector<std::string> unknownProperties;

    // Answer of a question message (there is no user to ask).
    OfxStatus questionReply = kOfxStatReplyYes;

    // Fault injection: clip names for which clipGetHandle fails and clipDefine is refused.
    std::set<std::string> failClipGetHandle;
    std::set<std::string> refuseClipDefine;

    // Echo messages from the plug-in on stderr.
    bool echoMessages = false;

    bool offers(OptionalSuite suite) const { return omittedSuites.count(suite) == 0; }
};

}  // namespace host
}  // namespace vitrel
