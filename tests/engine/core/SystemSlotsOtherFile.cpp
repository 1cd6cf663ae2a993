// A system type of the same name as one in SystemSlotsTest.cpp, each in its file's anonymous
// namespace: two different types that must get two slots.
#include "engine/core/Core.h"

namespace {
struct Memory : engine::System {
    long long big[4] = {1, 2, 3, 4};
};
}  // namespace

long long* OtherFileMemory(engine::Engine& e) {
    return e.GetSystem<Memory>().big;
}
