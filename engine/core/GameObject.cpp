/*
 * Keeps a scene node's components, active flag and transform links, and tells the current Engine
 * about added components and changes of active state. Attach sets a component's owner before the
 * Engine hears of it, while SwapTransform overwrites slot 0, where the transform sits. Searches
 * below a node go through VisitTree. The static finders scan what the Engine visits and pass over
 * objects being destroyed.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

GameObject* GameObject::Create(std::string name, Transform* parent) {
    GameObject* go = Engine::Current().CreateObject(std::move(name), parent);
    return go;
}

GameObject::~GameObject() = default;

GameObject* GameObject::parentObject() const {
    return transform_ && transform_->parent() ? transform_->parent()->gameObject() : nullptr;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // The effective state is compared before and after the flag changes. Under an inactive parent
    // both are false, so the flag is stored but the Engine is not told.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    bool now = activeInHierarchy();
    if (was != now) Engine::Current().OnActiveChanged(*this, now);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    // Raised before the Engine call, so code run from there that compares versions already sees a
    // new one.
    ++componentsVersion_;
    Engine::Current().OnComponentAdded(raw);
}

void GameObject::SwapTransform(std::unique_ptr<Transform> t) {
    Transform* old = transform_;
    t->gameObject_ = this;
    t->localPosition_ = old->localPosition_;
    t->localRotation_ = old->localRotation_;
    t->localScale_ = old->localScale_;
    t->parent_ = old->parent_;
    t->children_ = old->children_;
    t->watches_ = old->watches_;
    for (Transform* c : t->children_)
        c->parent_ = t.get();
    ++Transform::changeCount_;  // the children have a new parent
    t->List();
    auto relink = [&](std::vector<Transform*>& list) {
        for (auto& p : list)
            if (p == old) p = t.get();
    };
    if (old->parent_)
        relink(old->parent_->children_);
    else if (scene_)
        relink(scene_->roots_);
    // Holders of the old life token see it as dead from here on. Assigning slot 0 below frees the
    // old transform, so everything needed from it must be copied and relinked first.
    old->lifeToken()->alive = false;
    transform_ = t.get();
    components_[0] = std::move(t);
    ++componentsVersion_;
}

void GameObject::VisitTree(bool includeInactive, const std::function<bool(GameObject&)>& fn) const {
    std::function<bool(const GameObject&)> visit = [&](const GameObject& go) {
        // Returning true skips an inactive node's subtree but lets its siblings be visited; false
        // from fn ends the whole walk.
        if (!includeInactive && !go.activeInHierarchy()) return true;
        if (!fn(const_cast<GameObject&>(go))) return false;
        for (Transform* c : go.transform_->children())
            if (!visit(*c->gameObject())) return false;
        return true;
    };
    visit(*this);
}

void GameObject::SendMessage(const std::string& method) const {
    // The receivers as they stand now: a call may add or destroy components (or this object).
    std::vector<Ref<Behaviour>> receivers;
    for (auto& c : components_) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (b && b->HasMethod(method)) receivers.emplace_back(b);
    }
    if (receivers.empty()) Log::Error("SendMessage {0} has no receiver on {1}", method, name());
    for (auto& r : receivers)
        if (Behaviour* b = r.get()) b->CallMethod(method);
}

GameObject* GameObject::FindWithTag(const std::string& t) {
    GameObject* found = nullptr;
    Engine::Current().VisitInHierarchyOrder(false, [&](GameObject& go) {
        // This callback returns nothing and so cannot end the walk; the test on found is what
        // keeps the first match.
        if (!found && !go.destroying() && go.tag == t) found = &go;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& t) {
    std::vector<GameObject*> out;
    Engine::Current().VisitInHierarchyOrder(false, [&](GameObject& go) {
        if (!go.destroying() && go.tag == t) out.push_back(&go);
    });
    return out;
}

GameObject* GameObject::Find(const std::string& n) {
    GameObject* found = nullptr;
    Engine::Current().VisitInHierarchyOrder(false, [&](GameObject& go) {
        if (!found && !go.destroying() && go.name() == n) found = &go;
    });
    return found;
}

}  // namespace engine
