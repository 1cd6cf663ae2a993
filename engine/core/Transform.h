// Position, rotation and scale of an object, relative to its parent, and the hierarchy links.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform : public Component {
public:
    // ---- hierarchy ---------------------------------------------------------------------------
    Transform* parent() const { return parent_; }
    Transform* root();
    // Keeps the world pose when worldPositionStays, else keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    // Null (with an error line) when the index is out of range.
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // A direct child by name, or a path of names "a/b/c"; null when missing.
    Transform* Find(const std::string& path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform* ancestor) const;
    void DetachChildren();

    // ---- local pose ----------------------------------------------------------------------------
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);

    // ---- world pose ----------------------------------------------------------------------------
    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);
    Vector3 lossyScale() const;

    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }

    void Translate(Vector3 delta, bool worldSpace = false);
    void Rotate(Vector3 eulerDegrees, bool worldSpace = false);
    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());

    // Bumped by every change of this transform's pose or parent; physics uses it to notice moves.
    uint64_t version() const { return version_; }
    // Sum of the versions along the parent chain: changes when anything moves this in the world.
    uint64_t worldVersion() const;
    // Counts every change of any transform's pose or parent: while it stays the same, no version or
    // world version has changed (lets physics skip re-reading unchanged transforms).
    static uint64_t changeCount() { return changeCount_; }

    // ---- watched transforms --------------------------------------------------------------------
    // The physics world watches the transforms of its colliders and bodies. A change of a watched
    // transform or of an ancestor of one is listed, each transform once, until ClearTouched().
    ~Transform() override;
    // Adds `delta` watches of this transform (negative: ends them); its ancestors count them too.
    void AddWatches(int delta);
    // Watches of this transform and of everything below it.
    int watchesInTree() const { return watches_; }
    // The transforms listed since the last ClearTouched(); a null entry is one destroyed since.
    static const std::vector<Transform*>& touched() { return touched_; }
    // More changed than the list holds: the list is incomplete.
    static bool touchedOverflow() { return touchedOverflow_; }
    // changeCount() as the list was last cleared.
    static uint64_t touchedSince() { return touchedSince_; }
    static void ClearTouched();

protected:
    virtual void OnTransformChanged() {}

private:
    friend class GameObject;
    friend class Engine;
    void Touch();
    void List();  // onto the touched list, if watched

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    uint64_t version_ = 1;
    int watches_ = 0;
    uint64_t listedIn_ = 0;  // the touched list's round it was listed in
    size_t listedAt_ = 0;
    static inline uint64_t changeCount_ = 0;
    static inline std::vector<Transform*> touched_;
    static inline bool touchedOverflow_ = false;
    static inline uint64_t touchedRound_ = 1;
    static inline uint64_t touchedSince_ = 0;
};

}  // namespace engine
