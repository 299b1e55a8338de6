#pragma once

// The action a thread is currently running for the plug-in. Suite functions
// that receive no handle (multithread, memory) and the host's protocol checks
// (no value changes during render, images released before returning) look it
// up here. Worker threads of the multithread suite inherit their caller's.

#include <string>

namespace vitrel {
namespace host {

class Host;
class Effect;

struct ActionContext {
    Host* host = nullptr;
    const char* action = nullptr;
    Effect* effect = nullptr;
    bool spawnedThread = false;
    unsigned int threadIndex = 0;

    // The context of the calling thread, or nullptr outside any action.
    static const ActionContext* current();
    // Whether the current action lets the plug-in change parameter values.
    static bool mayChangeParams();
};

// Makes `context` current for the lifetime of the scope.
class ActionScope {
public:
    explicit ActionScope(const ActionContext& context);
    ~ActionScope();
    ActionScope(const ActionScope&) = delete;
    ActionScope& operator=(const ActionScope&) = delete;

private:
    const ActionContext* previous_;
    ActionContext context_;
};

}  // namespace host
}  // namespace vitrel
