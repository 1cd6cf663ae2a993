/*
 * Carries out one configured call by method name. The target's type picks the route: a behaviour
 * gets the call directly, while a game object passes it to each of its behaviours that has the
 * method.
 */
#include "engine/ui/ActionList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine::detail {

void InvokeActionCall(const ActionCall& call, const MethodArg& arg) {
    Object* target = call.target.get();
    if (!target) {
        // A token without a live object means the target was once set and has since been
        // destroyed, which only warns. No token means it was never set.
        if (call.target.token()) {
            Log::Warning("The call to \"{0}\" was skipped: its target was destroyed", call.method);
        } else {
            Log::Error("The call to \"{0}\" has no target", call.method);
        }
        return;
    }
    if (auto* b = dynamic_cast<Behaviour*>(target)) {
        b->CallMethod(call.method, arg);
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        std::vector<Ref<Behaviour>> receivers;  // a call may add or remove components
        for (auto& c : go->components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->HasMethod(call.method))
                receivers.emplace_back(b);
        if (receivers.empty()) {
            Log::Error("No behaviour on \"{0}\" has a method \"{1}\"", go->name(), call.method);
            return;
        }
        // Each Ref is resolved just before its call, because an earlier receiver may have
        // destroyed a later one.
        for (auto& r : receivers)
            if (Behaviour* b = r.get()) b->CallMethod(call.method, arg);
        return;
    }
    Log::Error("The call to \"{0}\" targets \"{1}\", which is neither a behaviour nor a game object",
               call.method, target->name());
}

}  // namespace engine::detail
