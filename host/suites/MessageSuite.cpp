// The message suite (version 2, whose first member serves version 1 too).
// Messages are recorded on the host; questions get HostConfig::questionReply.

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "SuiteSupport.h"
#include "host/EffectInstance.h"
#include "host/Host.h"
#include "host/Suites.h"
#include "ofx/api/ofx_message.h"

namespace vitrel {
namespace host {
namespace suites {

namespace {

// Works in two passes. First it measures on a va_copy, because vsnprintf consumes the list it is
// given. Then it fills a buffer of length + 1 for the terminator. For example, "%d frames" with 12
// measures 9 and fills a buffer of 10. A negative length, meaning a formatting error, returns the
// pattern unformatted.
std::string format(const char* pattern, va_list args)
{
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, pattern, measure);
    va_end(measure);
    if (length < 0) {
        return pattern;
    }
    std::vector<char> text(static_cast<size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), pattern, args);
    return std::string(text.data(), static_cast<size_t>(length));
}

bool isOneOf(const char* type, std::initializer_list<const char*> types)
{
    // strcmp compares contents, so a type string equal to a constant but stored elsewhere still
    // matches.
    for (const char* t : types) {
        if (std::strcmp(type, t) == 0) return true;
    }
    return false;
}

// The host a message goes to: its effect's, or the current action's.
Host* hostFor(void* handle, bool* badHandle)
{
    *badHandle = false;
    // A non-null handle must be an effect, and it selects that effect's host. A null handle falls
    // back to the host of the current action, which can also be null.
    if (handle != nullptr) {
        if (Effect* effect = Effect::fromHandle(handle)) {
            return &effect->host();
        }
        *badHandle = true;
        return nullptr;
    }
    return currentHost();
}

// va_start and va_end bracket the guarded call, so the list is ended on every return path. The
// checks run in order: handle, null type or pattern, known type, host. A question answers with
// HostConfig::questionReply; every other recorded type answers kOfxStatOK.
OfxStatus message(void* handle, const char* type, const char* id, const char* pattern, ...)
{
    va_list args;
    va_start(args, pattern);
    const OfxStatus status = guarded("message", [&]() {
        bool badHandle = false;
        Host* host = hostFor(handle, &badHandle);
        if (badHandle) return fault("message", kOfxStatErrBadHandle, "not an image effect");
        if (type == nullptr || pattern == nullptr) return fault("message", kOfxStatErrValue, "null type or format");
        if (!isOneOf(type, {kOfxMessageFatal, kOfxMessageError, kOfxMessageWarning, kOfxMessageMessage, kOfxMessageLog,
                            kOfxMessageQuestion})) {
            return fault("message", kOfxStatFailed, std::string("unknown message type ") + type);
        }
        if (host == nullptr) {
            return kOfxStatFailed;  // no host to show it
        }
        // A null id is stored as an empty string. The final false marks the message as not
        // persistent.
        host->recordMessage(HostMessage{type, id ? id : "", format(pattern, args), false});
        return std::strcmp(type, kOfxMessageQuestion) == 0 ? host->config().questionReply : kOfxStatOK;
    });
    va_end(args);
    return status;
}

// The status is written only on failure, so callers start it at kOfxStatOK and return it when no
// instance comes back.
EffectInstance* instanceFor(const char* function, void* handle, OfxStatus* status)
{
    Effect* effect = Effect::fromHandle(handle);
    EffectInstance* instance = effect ? effect->asInstance() : nullptr;
    if (instance == nullptr) {
        *status = fault(function, kOfxStatErrBadHandle, "persistent messages belong to effect instances");
    }
    return instance;
}

// Only error, warning and plain message types are accepted. The formatted text replaces the
// instance's previous persistent message and is also recorded on the host with the persistent flag
// set.
OfxStatus setPersistentMessage(void* handle, const char* type, const char* id, const char* pattern, ...)
{
    va_list args;
    va_start(args, pattern);
    const OfxStatus status = guarded("setPersistentMessage", [&]() {
        OfxStatus refused = kOfxStatOK;
        EffectInstance* instance = instanceFor("setPersistentMessage", handle, &refused);
        if (instance == nullptr) return refused;
        if (type == nullptr || pattern == nullptr) {
            return fault("setPersistentMessage", kOfxStatErrValue, "null type or format");
        }
        if (!isOneOf(type, {kOfxMessageError, kOfxMessageWarning, kOfxMessageMessage})) {
            return fault("setPersistentMessage", kOfxStatErrValue, std::string("not a persistent type: ") + type);
        }
        instance->persistentMessage = format(pattern, args);
        instance->host().recordMessage(HostMessage{type, id ? id : "", instance->persistentMessage, true});
        return kOfxStatOK;
    });
    va_end(args);
    return status;
}

OfxStatus clearPersistentMessage(void* handle)
{
    return guarded("clearPersistentMessage", [&]() {
        OfxStatus refused = kOfxStatOK;
        EffectInstance* instance = instanceFor("clearPersistentMessage", handle, &refused);
        if (instance == nullptr) return refused;
        // Clearing only empties the stored text and records nothing on the host. It succeeds even
        // when no message was set.
        instance->persistentMessage.clear();
        return kOfxStatOK;
    });
}

// setPersistentMessage and clearPersistentMessage exist only in version 2. A version 1 caller uses
// just the first member.
const OfxMessageSuiteV2 table = {message, setPersistentMessage, clearPersistentMessage};

}  // namespace

const OfxMessageSuiteV2* message()
{
    return &table;
}

}  // namespace suites
}  // namespace host
}  // namespace vitrel
