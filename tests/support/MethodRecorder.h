// A behaviour that answers calls by method name (animation events, timeline signals, delayed calls)
// and records each as "method" or "method:arg" (int, float as a whole number, or string), prefixed
// with "<object name>." when asked to.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace testsupport {

class MethodRecorder : public engine::Behaviour {
public:
    std::vector<std::string> calls;
    std::function<void(const std::string&)> onCall;  // after each recorded call, with the method

protected:
    MethodRecorder(std::initializer_list<const char*> methods, bool withObjectName) {
        for (const char* m : methods)
            RegisterMethod(m, [this, m, withObjectName](const engine::MethodArg& arg) {
                std::string entry = withObjectName ? name() + "." + m : std::string(m);
                if (auto* i = std::get_if<int>(&arg)) entry += ":" + std::to_string(*i);
                if (auto* f = std::get_if<float>(&arg)) entry += ":" + std::to_string(static_cast<int>(*f));
                if (auto* s = std::get_if<std::string>(&arg)) entry += ":" + *s;
                calls.push_back(entry);
                if (onCall) onCall(m);
            });
    }
};

}  // namespace testsupport
