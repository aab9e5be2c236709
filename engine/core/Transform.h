#pragma once
// Position, rotation and scale of a game object, and its place in the hierarchy.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
 public:
  // Local pose, relative to the parent.
  // Writing back the value a transform already has keeps the world poses worked out below it:
  // animations and the layout write most values unchanged on every frame.
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    Invalidate();
  }
  Quaternion localRotation() const {
    if (turnPending_) WorkOutTurn();
    return localRotation_;
  }
  void SetLocalRotation(Quaternion r) { StoreLocalRotation(r.normalized()); }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) {
    if (s == localScale_) return;
    localScale_ = s;
    Invalidate();
  }
  Vector3 localEulerAngles() const { return localRotation().eulerAngles(); }
  // Animations turn every limb by Euler angles on every frame, and a run that draws nothing
  // reads few of those turns: the quaternion is worked out when first asked for (the same
  // one). The angles last given are kept, so giving them again changes nothing.
  void SetLocalEulerAngles(Vector3 deg) {
    if (fromEuler_ && deg == euler_) return;
    euler_ = deg;
    fromEuler_ = turnPending_ = true;
    Invalidate();
  }

  // World pose.
  Vector3 position() const;
  void SetPosition(Vector3 p);
  Quaternion rotation() const;
  void SetRotation(Quaternion r);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
  Vector3 lossyScale() const;
  void SetPositionAndRotation(Vector3 p, Quaternion r) {
    SetPosition(p);
    SetRotation(r);
  }

  // World axes of this transform.
  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  // Turns the transform so that its forward axis points along `direction`.
  void SetForward(Vector3 direction) { SetRotation(Quaternion::LookRotation(direction)); }
  void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());

  // Moves by `delta`, given in world axes (or in this transform's own axes with Space::Self).
  void Translate(Vector3 delta, Space relativeTo = Space::World);
  // Rotates by Euler angles in degrees, around its own axes (or the world's).
  void Rotate(Vector3 eulerDeg, Space relativeTo = Space::Self);
  void RotateAround(Vector3 point, Vector3 axis, float deg);

  Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
  Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;

  // Hierarchy.
  Transform* parent() const { return parent_; }
  // Re-parents; with worldPositionStays the world pose is kept, otherwise the local pose.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root() const;
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // A direct child by name, or a path of names joined by '/' ("Effect_Skill/3"). Inactive
  // children are found too.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* ancestor) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // The names from the root down to this transform, joined by '/'.
  std::string GetPath() const;

  // Change stamps: each change of a transform's local pose or parent stamps it with the next
  // number of one count for all transforms. A world pose is unchanged since a moment at which
  // the count read `since` when no transform from this one up to its root has a later stamp.
  static std::uint64_t ChangeCount() { return changeCount_; }
  bool UnchangedSince(std::uint64_t since) const { return NewestStamp() <= since; }

 private:
  friend class GameObject;
  friend class World;
  // The world pose is worked out when asked for and kept until this transform or one above
  // it changes (the same arithmetic as without the cache, so the same numbers). A child's
  // value is only ever kept while its parent's is: a change stops going down at a transform
  // that keeps nothing.
  struct WorldCache {
    Matrix4x4 matrix;
    Matrix4x4 inverse;  // kept only with the matrix: children placed by world position ask often
    Quaternion rotation;
    Vector3 scale;
    std::uint64_t newestStamp = 0;  // of this transform and those above it
    bool matrixKept = false, inverseKept = false, rotationKept = false, scaleKept = false, stampKept = false;
  };
  void Invalidate();
  std::uint64_t NewestStamp() const {
    if (!cache_.stampKept) {
      cache_.newestStamp = parent_ ? std::max(stamp_, parent_->NewestStamp()) : stamp_;
      cache_.stampKept = true;
    }
    return cache_.newestStamp;
  }
  void StoreLocalRotation(Quaternion q) {
    // Exact components: Quaternion's == allows for rounding.
    const Quaternion now = localRotation();
    if (q.x == now.x && q.y == now.y && q.z == now.z && q.w == now.w) return;
    localRotation_ = q;
    fromEuler_ = false;
    Invalidate();
  }
  void WorkOutTurn() const {
    localRotation_ = Quaternion::Euler(euler_);
    turnPending_ = false;
  }

  Vector3 localPosition_;
  mutable Quaternion localRotation_;
  // The Euler angles the rotation was last given as, while it holds what they give; pending:
  // not worked out yet.
  Vector3 euler_;
  bool fromEuler_ = false;
  mutable bool turnPending_ = false;
  Vector3 localScale_ = Vector3::one();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable WorldCache cache_;
  std::uint64_t stamp_ = ++changeCount_;
  static inline std::uint64_t changeCount_ = 0;
};

}  // namespace engine
