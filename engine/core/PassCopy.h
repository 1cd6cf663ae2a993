// A copy of a list for one pass over it, for passes whose callbacks may change the list, made in
// room kept from pass to pass: a pass every frame then makes no new list. A pass that starts while
// another one runs (a callback that runs the pass again) gets room of its own.
//
//   for (auto& ref : PassCopy(cameraRoom_, cameras_)) ...
#pragma once

#include <vector>

namespace engine {

template <class T>
class PassCopy {
public:
    PassCopy(std::vector<T>& room, const std::vector<T>& list) : room_(room) {
        items_.swap(room_);
        items_.assign(list.begin(), list.end());
    }
    ~PassCopy() {
        items_.clear();
        room_.swap(items_);
    }
    PassCopy(const PassCopy&) = delete;
    PassCopy& operator=(const PassCopy&) = delete;

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }

private:
    std::vector<T>& room_;
    std::vector<T> items_;
};

}  // namespace engine
