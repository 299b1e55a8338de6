/*
 * Keeps each thread's current ActionContext in a thread-local pointer that ActionScope sets and
 * restores, so nested scopes unwind in order. It also checks the current action's name against the
 * actions allowed to change parameter values.
 */
#include "ActionContext.h"

#include <cstring>

#include "ofx/api/ofx_api.h"

namespace vitrel {
namespace host {

namespace {
// Per thread, so actions running on different threads never see each other's context.
thread_local const ActionContext* currentContext = nullptr;
}

const ActionContext* ActionContext::current()
{
    return currentContext;
}

bool ActionContext::mayChangeParams()
{
    const ActionContext* context = currentContext;
    if (context == nullptr || context->action == nullptr) {
        return true;  // the host itself
    }
    static const char* const allowed[] = {
        kOfxActionCreateInstance,     kOfxActionBeginInstanceChanged, kOfxActionInstanceChanged,
        kOfxActionEndInstanceChanged, kOfxActionSyncPrivateData,      kOfxInteractActionPenDown,
        kOfxInteractActionPenMotion,  kOfxInteractActionPenUp,        kOfxInteractActionKeyDown,
        kOfxInteractActionKeyRepeat,  kOfxInteractActionKeyUp,        kOfxInteractActionLoseFocus,
    };
    for (const char* action : allowed) {
        // Actions are compared by content, so any copy of the action string matches.
        if (std::strcmp(context->action, action) == 0) {
            return true;
        }
    }
    return false;
}

// The context is copied into the scope, so the current pointer stays valid for the scope's
// lifetime. Scopes must end in reverse order of creation.
ActionScope::ActionScope(const ActionContext& context) : previous_(currentContext), context_(context)
{
    currentContext = &context_;
}

ActionScope::~ActionScope()
{
    currentContext = previous_;
}

}  // namespace host
}  // namespace vitrel
