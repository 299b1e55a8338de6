#pragma once

// Messages to the user through the host's message suite. Without the suite
// (or when the host refuses) the message is not shown and the reply is
// eMessageReplyFailed; nothing throws.

#include <string>

#include "ofx/OfxApi.h"

namespace OFX {
namespace Message {

enum MessageTypeEnum { eMessageFatal, eMessageError, eMessageWarning, eMessageMessage, eMessageLog, eMessageQuestion };

enum MessageReplyEnum { eMessageReplyOK, eMessageReplyYes, eMessageReplyNo, eMessageReplyFailed };

// `handle` is an effect handle or null. Persistent messages need V2 of the suite.
MessageReplyEnum send(void* handle, MessageTypeEnum type, const std::string& id, const std::string& text);
MessageReplyEnum setPersistent(void* handle, MessageTypeEnum type, const std::string& id, const std::string& text);
MessageReplyEnum clearPersistent(void* handle);

}  // namespace Message
}  // namespace OFX
