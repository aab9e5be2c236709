#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

void Transform::Invalidate() {
  stamp_ = ++changeCount_;
  if (!cache_.matrixKept && !cache_.rotationKept && !cache_.scaleKept && !cache_.stampKept) return;
  cache_.matrixKept = cache_.inverseKept = cache_.rotationKept = cache_.scaleKept = cache_.stampKept = false;
  for (Transform* child : children_) child->Invalidate();
}

Matrix4x4 Transform::localToWorldMatrix() const {
  if (!cache_.matrixKept) {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation(), localScale_);
    cache_.matrix = parent_ ? parent_->localToWorldMatrix() * local : local;
    cache_.matrixKept = true;
  }
  return cache_.matrix;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
  if (!cache_.inverseKept) {
    cache_.inverse = localToWorldMatrix().inverse();
    cache_.inverseKept = true;
  }
  return cache_.inverse;
}

Vector3 Transform::position() const {
  return parent_ ? parent_->localToWorldMatrix().MultiplyPoint3x4(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 p) {
  SetLocalPosition(parent_ ? parent_->worldToLocalMatrix().MultiplyPoint3x4(p) : p);
}

Quaternion Transform::rotation() const {
  // A root keeps its own too, so that a change of it reaches the children that keep theirs.
  if (!cache_.rotationKept) {
    cache_.rotation = parent_ ? (parent_->rotation() * localRotation()).normalized() : localRotation();
    cache_.rotationKept = true;
  }
  return cache_.rotation;
}

void Transform::SetRotation(Quaternion r) {
  StoreLocalRotation(parent_ ? (Quaternion::Inverse(parent_->rotation()) * r).normalized() : r.normalized());
}

Vector3 Transform::lossyScale() const {
  if (!cache_.scaleKept) {
    cache_.scale = parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
    cache_.scaleKept = true;
  }
  return cache_.scale;
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
  Vector3 d = worldPoint - position();
  if (d.sqrMagnitude() > 0.0f) SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
  if (relativeTo == Space::World)
    SetPosition(position() + delta);
  else
    SetPosition(position() + TransformDirection(delta));
}

void Transform::Rotate(Vector3 eulerDeg, Space relativeTo) {
  Quaternion q = Quaternion::Euler(eulerDeg);
  if (relativeTo == Space::Self) {
    StoreLocalRotation((localRotation() * q).normalized());
  } else {
    SetRotation(q * rotation());
  }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float deg) {
  Quaternion q = Quaternion::AngleAxis(deg, axis);
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  for (Transform* p = parent; p; p = p->parent_)
    if (p == this) return;  // no cycles: a transform cannot go under its own child
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  Invalidate();
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
    localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    Invalidate();
  }
  gameObject()->world_->OnParentChanged(gameObject());
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : current->children_)
      if (c->gameObject()->name() == part && c->life()->alive) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    current = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return current == this ? nullptr : const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(parent_ ? static_cast<int>(parent_->children_.size()) : 0); }

std::string Transform::GetPath() const {
  std::string path = gameObject()->name();
  for (const Transform* t = parent_; t; t = t->parent_) path = t->gameObject()->name() + "/" + path;
  return path;
}

}  // namespace engine
