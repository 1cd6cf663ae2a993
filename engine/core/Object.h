// The base of everything that lives in a scene, and Ref<T>, the handle that outlives it safely.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

// Shared by an object and every Ref to it; `alive` goes false when the object is destroyed.
struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual const std::string& name() const { return name_; }
    virtual void SetName(std::string n) { name_ = std::move(n); }
    int64_t GetInstanceID() const { return id_; }

    // False once the object has been destroyed (its Refs read as none from then on).
    bool alive() const { return life_->alive; }
    // True from the Destroy call until the object is gone.
    bool destroying() const { return destroying_; }

    const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

protected:
    std::string name_;

private:
    friend class Engine;
    std::shared_ptr<LifeToken> life_;
    int64_t id_;
    bool destroying_ = false;
};

// A handle to an object that reads as none once the object is destroyed. The only way to hold an
// object or component across frames; raw pointers are for the duration of one call.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), life_(p ? p->lifeToken() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.get()), life_(ptr_ ? o.token() : nullptr) {}

    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }
    const std::shared_ptr<LifeToken>& token() const { return life_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

// Cast a Ref down (or across) the hierarchy; none when the object is not a U.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& r) {
    return Ref<U>(dynamic_cast<U*>(r.get()));
}

}  // namespace engine
