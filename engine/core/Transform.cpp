/*
 * Works out world poses by walking the parent links on demand; no world value is cached. Setters
 * convert to local values, store them and end in Touch(), which raises the version counters and
 * puts a watched transform on a shared list for a reader to collect. Watch counts cover whole
 * subtrees, so SetParent() has to move them from the old ancestor chain to the new one.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

static Vector3 InverseScale(Vector3 s) {
    // A flattened axis gets 0 instead of infinity, so inverse transforms through it give 0 and not
    // NaN.
    auto inv = [](float v) { return std::fabs(v) < 1e-12f ? 0.0f : 1.0f / v; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}

void Transform::Touch() {
    ++version_;
    ++changeCount_;
    List();
    OnTransformChanged();
}

void Transform::List() {
    // watches_ includes descendants, so moving a plain ancestor of a watched transform lists that
    // ancestor. The round check keeps a transform that moves many times to one entry.
    if (watches_ > 0 && listedIn_ != touchedRound_) {
        listedIn_ = touchedRound_;
        // A list that nobody clears stops growing; its reader then reads everything.
        constexpr size_t kMostListed = 1024;
        if (touched_.size() < kMostListed) {
            listedAt_ = touched_.size();
            touched_.push_back(this);
        } else {
            touchedOverflow_ = true;
        }
    }
}

Transform::~Transform() {
    // listedAt_ may be left from an earlier round, hence the check that the slot still holds this
    // object. The entry is nulled, not erased, because the others remember their index.
    if (listedIn_ == touchedRound_ && listedAt_ < touched_.size() && touched_[listedAt_] == this)
        touched_[listedAt_] = nullptr;
}

void Transform::AddWatches(int delta) {
    for (Transform* t = this; t; t = t->parent_)
        t->watches_ += delta;
}

void Transform::ClearTouched() {
    touched_.clear();
    touchedOverflow_ = false;
    // A new round number makes the listedIn_ marks of earlier rounds stale at once, with no need
    // to visit the transforms.
    ++touchedRound_;
    touchedSince_ = changeCount_;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf() counts the transform itself, so this also refuses to make an object its own
    // parent.
    if (parent && parent->IsChildOf(this)) {
        Log::Error("Cannot make {0} a child of its own descendant {1}", name(), parent->name());
        return;
    }
    GameObject* go = gameObject();
    bool wasActive = go->activeInHierarchy();
    // The world pose and active state must be read before the links change; afterwards they would
    // be worked out through the new parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    Transform* old = parent_;
    if (old) {
        auto& sib = old->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
        // The old chain stops counting this whole subtree here, and the new chain takes the same
        // number on below.
        if (watches_) old->AddWatches(-watches_);
    }
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
        if (watches_) parent->AddWatches(watches_);
    }
    Engine::Current().OnParentChanged(*go, old);
    if (worldPositionStays) {
        if (parent) {
            localPosition_ = parent->InverseTransformPoint(wp);
            localRotation_ = Quaternion::Inverse(parent->rotation()) * wr;
            // Per-axis division: world scale 2 under a parent of scale 4 is stored as 0.5.
            localScale_ = Vector3::Scale(ws, InverseScale(parent->lossyScale()));
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    Touch();
    bool nowActive = go->activeInHierarchy();
    if (wasActive != nowActive) Engine::Current().OnActiveChanged(*go, nowActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Error("Transform child index {0} out of bounds for {1} ({2} children)", index, name(),
                   childCount());
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

// Descends one level per path part. For "a/b" the first pass looks up "a" and sets start to 2; the
// second looks up "b", finds no further slash and stops. Among children of the same name the first
// wins.
Transform* Transform::Find(const std::string& path) const {
    const Transform* at = this;
    size_t start = 0;
    while (at) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->name() == part) {
                next = c;
                break;
            }
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(at);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        auto* s = gameObject()->scene();
        if (!s) return 0;
        auto roots = s->GetRootGameObjects();
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i] == gameObject()) return static_cast<int>(i);
        return 0;
    }
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // Clamped after the removal, so the largest index is the end: with three siblings two remain,
    // and 1 << 30 becomes 2. SetAsLastSibling() relies on this.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
    Touch();
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

void Transform::DetachChildren() {
    // Loops over a copy because SetParent() erases from children_.
    auto kids = children_;
    for (Transform* c : kids)
        c->SetParent(nullptr, true);
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Touch();
}

void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    Touch();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    Touch();
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotation, then offset, and so on up the chain; InverseTransformPoint() undoes
    // the same steps in reverse, starting from the root.
    Vector3 p = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    return Vector3::Scale(InverseScale(localScale_),
                          Quaternion::Inverse(localRotation_) * (p - localPosition_));
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion q) {
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized();
    Touch();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized();
    Touch();
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
    // A local delta is turned but not scaled, so its length is in world units.
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vector3 e, bool worldSpace) {
    // Multiplying on the left turns about the world axes, on the right about the object's own.
    if (worldSpace)
        SetRotation(Quaternion::Euler(e) * rotation());
    else
        SetLocalRotation(localRotation_ * Quaternion::Euler(e));
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 d = target - position();
    // Closer than 1e-6 units there is no usable direction, so the rotation is kept.
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

// While the ancestors stay the same, a move anywhere in the chain raises the sum, since versions
// only go up.
uint64_t Transform::worldVersion() const {
    uint64_t v = 0;
    for (const Transform* t = this; t; t = t->parent_)
        v += t->version_;
    return v;
}

}  // namespace engine
