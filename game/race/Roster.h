// Every live object of a class (and of the classes made from it), in the order they were made. The
// objects keep the list themselves, from construction to destruction, so that code that needs all
// of them (the floating origin's shift) need not walk the whole scene for a handful.
//
//   class CheckPoint : public engine::Behaviour, public Roster<CheckPoint> { ... };
//   for (CheckPoint* c : Roster<CheckPoint>::Members()) ...
#pragma once

#include <algorithm>
#include <vector>

template <class T>
class Roster {
public:
    static std::vector<T*> Members() {
        std::vector<T*> out;
        out.reserve(List().size());
        for (Roster* r : List())
            out.push_back(static_cast<T*>(r));
        return out;
    }

protected:
    Roster() { List().push_back(this); }
    Roster(const Roster&) : Roster() {}
    Roster& operator=(const Roster&) { return *this; }
    ~Roster() {
        auto& list = List();
        list.erase(std::find(list.begin(), list.end(), this));
    }

private:
    static std::vector<Roster*>& List() {
        static std::vector<Roster*> list;
        return list;
    }
};
