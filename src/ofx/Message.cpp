/*
 * Maps the message type enum to the suite's type strings, calls the host's message suite, and maps
 * the returned status back to a reply. send uses version 1 of the suite. The persistent set and
 * clear functions use version 2, and they also refuse a null handle.
 */
#include "ofx/Message.h"

#include "ofx/Suites.h"

namespace OFX {
namespace Message {
namespace {

MessageReplyEnum reply(OfxStatus status)
{
    // Any status other than OK, yes or no, including every error status, is reported as
    // eMessageReplyFailed.
    switch (status) {
    case kOfxStatOK: return eMessageReplyOK;
    case kOfxStatReplyYes: return eMessageReplyYes;
    case kOfxStatReplyNo: return eMessageReplyNo;
    default: return eMessageReplyFailed;
    }
}

const char* messageTypeToString(MessageTypeEnum type)
{
    switch (type) {
    case eMessageFatal: return kOfxMessageFatal;
    case eMessageError: return kOfxMessageError;
    case eMessageWarning: return kOfxMessageWarning;
    case eMessageMessage: return kOfxMessageMessage;
    case eMessageLog: return kOfxMessageLog;
    case eMessageQuestion: return kOfxMessageQuestion;
    }
    // Reached only for a value outside the enum, which is then shown as a plain message.
    return kOfxMessageMessage;
}

}  // namespace

// The text goes through "%s" so that a '%' in it is never read as a format.
MessageReplyEnum send(void* handle, MessageTypeEnum type, const std::string& id, const std::string& text)
{
    const OfxMessageSuiteV1* suite = Private::suites().message;
    if (!suite) return eMessageReplyFailed;
    return reply(suite->message(handle, messageTypeToString(type), id.c_str(), "%s", text.c_str()));
}

MessageReplyEnum setPersistent(void* handle, MessageTypeEnum type, const std::string& id, const std::string& text)
{
    const OfxMessageSuiteV2* suite = Private::suites().messageV2;
    // Unlike send, a null handle is refused here without calling the host.
    if (!suite || !handle) return eMessageReplyFailed;
    return reply(suite->setPersistentMessage(handle, messageTypeToString(type), id.c_str(), "%s", text.c_str()));
}

MessageReplyEnum clearPersistent(void* handle)
{
    const OfxMessageSuiteV2* suite = Private::suites().messageV2;
    if (!suite || !handle) return eMessageReplyFailed;
    return reply(suite->clearPersistentMessage(handle));
}

}  // namespace Message
}  // namespace OFX
