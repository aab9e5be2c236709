/*
 * Owns the game objects and drives their components from Awake to OnDestroy. Changes of active
 * state go through RefreshActive, which activates or deactivates components down the tree; a
 * component enabled before its Start waits in pendingStart_ until RunPendingStarts adds it to the
 * update passes. Destroy marks and queues, ProcessDestroys runs the hooks, and Compact frees the
 * memory. Death is a flag first and a deletion later, so the raw pointers held by the passes stay
 * valid while a pass runs.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/HookGuard.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
// Every hook runs guarded: one that throws is reported and the lifecycle goes on. The hook is a
// template argument so that the frame's passes make a plain virtual call, with the name
// folded in for the rare report.
template <void (Component::*Hook)()>
void Run(Component* c, std::string_view name) {
  GuardHook(c, name, [c] { (c->*Hook)(); });
}
}  // namespace

World::World(Application& app) : app_(app) {
  NoteFindable();
  scene_ = std::make_unique<Scene>(*this, "");
  activeScene_ = scene_.get();
  survivors_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad");
}

// Destroying here runs the last hooks while the scenes and queues are still members to work with.
World::~World() {
  DestroyAll();
  NoteFindable();
}

// The new scene is filled beside the active one; Find passes over its objects until MakeActive
// swaps it in.
Scene* World::CreateScene(const std::string& name) {
  incoming_ = std::make_unique<Scene>(*this, name);
  return incoming_.get();
}

void World::MakeActive(Scene* scene) {
  if (scene != incoming_.get()) return;
  // Only the old scene's roots go; objects moved to survivors_ belong to another scene and stay.
  for (GameObject* root : RootsOf(activeScene_)) DestroyGameObjectNow(root);
  // The old objects point at their Scene, so their memory is asked back before scene_ is replaced,
  // without waiting for the share of dead objects Compact otherwise wants.
  Compact(true);
  scene_ = std::move(incoming_);
  activeScene_ = scene_.get();
  NoteFindable();
}

void World::DiscardScene(Scene* scene) {
  if (scene != incoming_.get()) return;
  for (GameObject* root : RootsOf(scene)) DestroyGameObjectNow(root);
  Compact(true);
  incoming_.reset();
}

GameObject* World::CreateObject(std::string name, Scene* scene, bool constructing) {
  auto go = std::unique_ptr<GameObject>(new GameObject());
  GameObject* raw = go.get();
  raw->world_ = this;
  raw->name_ = std::move(name);
  raw->scene_ = scene ? scene : activeScene_;
  raw->constructing_ = constructing;
  // An object under construction starts as inactive, so that FinishConstruction later sees it turn
  // active and runs its hooks. Other objects are active at once, and components attached to them
  // wake immediately.
  raw->activeInHierarchy_ = !constructing;
  auto t = std::make_unique<Transform>();
  t->gameObject_ = raw;
  t->transform_ = t.get();
  t->name_ = raw->name_;
  // Preset so that the transform gets no Awake and is not queued for Start.
  t->awoken_ = true;
  t->started_ = true;
  raw->transform_ = t.get();
  raw->components_.push_back(std::move(t));
  objects_.push_back(std::move(go));
  NoteFindable();
  return raw;
}

void World::FinishConstruction(GameObject* root) {
  // First clear the flags of the whole tree so that hooks see a finished tree.
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->constructing_ = false;
    auto& kids = g->transform_->children_;
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
  }
  Transform* parent = root->transform_->parent_;
  // Under an inactive parent nothing wakes yet; the hooks run when the parent is activated.
  RefreshActive(root, parent ? parent->gameObject()->activeInHierarchy_ : true);
  NoteFindable();
}

void World::OnComponentAttached(GameObject* go, Component* c) {
  NoteFindable();
  // Components of an unfinished or inactive object wait for RefreshActive to reach them.
  if (go->constructing_ || !go->activeInHierarchy_) return;
  ActivateComponent(c);
}

// Safe to call again on the same component: awoken_ and enabledCalled_ are set before their hooks
// run, so a hook that leads back here does not run twice. A disabled component still gets its
// Awake, but no OnEnable.
void World::ActivateComponent(Component* c) {
  if (!c->awoken_) {
    c->awoken_ = true;
    Run<&Component::Awake>(c, "Awake");
    // Awake may have deactivated the object or destroyed the component, and OnEnable must not
    // follow then.
    if (!c->gameObject_->activeInHierarchy_ || c->IsDestroyPending()) return;
  }
  if (c->enabled_ && !c->enabledCalled_) {
    c->enabledCalled_ = true;
    Run<&Component::OnEnable>(c, "OnEnable");
    // A component switched off and on before its Start is queued twice; RunPendingStarts skips the
    // second entry by started_.
    if (!c->started_) pendingStart_.emplace_back(c);
  }
}

// Tied to enabledCalled_, so OnDisable runs once for an OnEnable and not at all without one.
void World::DeactivateComponent(Component* c) {
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    Run<&Component::OnDisable>(c, "OnDisable");
  }
}

void World::SetActive(GameObject* go, bool active) {
  if (go->activeSelf_ == active) return;
  go->activeSelf_ = active;
  NoteFindable();
  // The flag is kept for an object under construction and takes effect in FinishConstruction.
  if (go->constructing_) return;
  Transform* parent = go->transform_->parent_;
  RefreshActive(go, parent ? parent->gameObject()->activeInHierarchy_ : true);
}

void World::OnParentChanged(GameObject* go) {
  NoteFindable();
  if (go->constructing_) return;
  Transform* parent = go->transform_->parent_;
  // A tree moved under a parent joins the parent's scene; one detached to the root level keeps the
  // scene it had.
  if (parent) SetSceneRecursive(go, parent->gameObject()->scene_);
  RefreshActive(go, parent ? parent->gameObject()->activeInHierarchy_ : true);
}

// Brings activeInHierarchy_ in line with the parent's state and the object's own flag, and runs
// hooks only where the result changes. An object whose activeSelf_ is false stays inactive
// whatever its parent does.
void World::RefreshActive(GameObject* go, bool parentActive) {
  if (go->constructing_) return;
  bool now = parentActive && go->activeSelf_;
  bool was = go->activeInHierarchy_;
  go->activeInHierarchy_ = now;
  if (now && !was) {
    // Parent first, then children, so a child's Awake can rely on its parent being awake.
    for (size_t i = 0; i < go->components_.size(); ++i) {
      // Read by index on each turn because a hook may attach components and move the list. One
      // attached by a hook has already been activated, and the flags make its second activation do
      // nothing.
      Component* c = go->components_[i].get();
      if (c->IsDestroyPending()) continue;
      ActivateComponent(c);
      if (!go->activeInHierarchy_) return;  // a hook deactivated us again
    }
  } else if (!now && was) {
    for (auto& c : go->components_) {
      DeactivateComponent(c.get());
      // Deactivating the object stops its components' routines; disabling a single component
      // through SetEnabled does not.
      app_.routines().StopAll(c.get());
    }
  }
  // A copy: a hook may re-parent children.
  std::vector<Transform*> kids = go->transform_->children_;
  // The state is read afresh from the object because a child's hook may have changed it, and a
  // child that has moved elsewhere is left to its new parent.
  for (Transform* child : kids)
    if (child->parent_ == go->transform_) RefreshActive(child->gameObject(), go->activeInHierarchy_);
}

void World::SetEnabled(Component* c, bool enabled) {
  if (c->enabled_ == enabled) return;
  c->enabled_ = enabled;
  GameObject* go = c->gameObject_;
  if (!go || go->constructing_ || !go->activeInHierarchy_) return;
  if (enabled)
    ActivateComponent(c);
  else
    DeactivateComponent(c);
}

void World::SetSceneRecursive(GameObject* go, Scene* scene) {
  go->scene_ = scene;
  for (Transform* child : go->transform_->children_) SetSceneRecursive(child->gameObject(), scene);
}

void World::DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  // Only whole trees can be kept: a child is kept with its root.
  GameObject* root = go->transform_->root()->gameObject();
  if (root != go)
    Log::Warning(Str("DontDestroyOnLoad only works for root objects: ", go->name(), " keeps its root ", root->name()));
  SetSceneRecursive(root, survivors_.get());
  NoteFindable();
}

// Nothing dies inside this call. With a delay the object carries on unmarked until its time comes;
// without one it is marked and queued for ProcessDestroys, and a second call has no effect.
void World::Destroy(Object* obj, float delay) {
  if (!obj || obj->destroyPending_) return;
  if (dynamic_cast<Transform*>(obj)) {
    Log::Error(Str("Destroying the transform of ", obj->name(), " is not allowed; destroy the object"));
    return;
  }
  if (delay > 0.0f) {
    timedDestroy_.push_back({app_.time().time() + delay, ObjectRef<Object>(obj)});
    return;
  }
  obj->destroyPending_ = true;
  // A retired component is skipped by the update passes from now on, even in the pass that is
  // running.
  if (auto* c = dynamic_cast<Component*>(obj)) c->retired_ = true;
  if (auto* go = dynamic_cast<GameObject*>(obj)) Retire(go);
  pendingDestroy_.emplace_back(obj);
}

// Only the root of the tree is queued, so the components below it are silenced here; their
// OnDisable and OnDestroy come with the root's.
void World::Retire(GameObject* go) {
  for (auto& c : go->components_) c->retired_ = true;
  for (Transform* child : go->transform_->children_) Retire(child->gameObject());
}

// Runs the hooks before returning. Inside an update pass the memory is still held, as Compact
// waits for the pass to end.
void World::DestroyImmediate(Object* obj) {
  if (!obj || !obj->life()->alive) return;
  if (auto* go = dynamic_cast<GameObject*>(obj))
    DestroyGameObjectNow(go);
  else if (auto* c = dynamic_cast<Component*>(obj))
    DestroyComponentNow(c);
  Compact();
}

void World::ProcessDestroys() {
  double now = app_.time().time();
  // The index moves on only when an entry stays, since erasing brings the next one to the same
  // place. A destroy asked for at 10 with a delay of 0.5 is taken once the clock reads 10.5.
  for (size_t i = 0; i < timedDestroy_.size();) {
    if (!timedDestroy_[i].target) {
      timedDestroy_.erase(timedDestroy_.begin() + static_cast<long>(i));
    } else if (timedDestroy_[i].time <= now + 1e-6) {  // the same slack as WaitForSeconds
      Object* o = timedDestroy_[i].target.get();
      timedDestroy_.erase(timedDestroy_.begin() + static_cast<long>(i));
      Destroy(o, 0.0f);
    } else {
      ++i;
    }
  }
  // OnDestroy hooks may destroy more: keep going until the queue is empty.
  while (!pendingDestroy_.empty()) {
    // The queue is moved out so that hooks can add to it without disturbing this loop; what they
    // add forms the next batch.
    auto batch = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& ref : batch) {
      Object* o = ref.get();
      // The object may have died earlier in the batch, for example together with its parent.
      if (!o) continue;
      if (auto* go = dynamic_cast<GameObject*>(o))
        DestroyGameObjectNow(go);
      else if (auto* c = dynamic_cast<Component*>(o))
        DestroyComponentNow(c);
    }
  }
  Compact();
}

void World::DestroyGameObjectNow(GameObject* go) {
  if (!go->life()->alive) return;
  // Disable the whole tree first, then OnDestroy parent before children.
  if (go->activeInHierarchy_) {
    go->activeSelf_ = false;
    // With activeSelf_ cleared the result is inactive whatever is passed for the parent, so
    // OnDisable runs through the whole active part of the tree.
    RefreshActive(go, true);
  }
  std::vector<GameObject*> stack{go}, order;
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    order.push_back(g);
    // Pushed in reverse so that the first child comes off the stack first: A with children B and
    // C, and D under B, gives A, B, D, C.
    for (auto it = g->transform_->children_.rbegin(); it != g->transform_->children_.rend(); ++it)
      stack.push_back((*it)->gameObject());
  }
  for (GameObject* g : order) {
    g->destroyPending_ = true;
    for (auto& c : g->components_) {
      // An object that was already inactive skipped the step above, so its routines are stopped
      // here.
      app_.routines().StopAll(c.get());
      bool wasAlive = c->life()->alive;
      c->destroyPending_ = true;
      if (c->awoken_ && wasAlive) Run<&Component::OnDestroy>(c.get(), "OnDestroy");
    }
  }
  // Only the top is unlinked; the links inside the tree join objects that are all dying together.
  if (Transform* p = go->transform_->parent_) {
    auto& siblings = p->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), go->transform_), siblings.end());
    go->transform_->parent_ = nullptr;
    go->transform_->Invalidate();
  }
  // Cleared after all the OnDestroy hooks, which therefore run before this loop marks the tree
  // dead.
  for (GameObject* g : order) {
    for (auto& c : g->components_) c->life()->alive = false;
    g->life()->alive = false;
  }
  deadObjects_ += order.size();
  needsCompact_ = true;
}

void World::DestroyComponentNow(Component* c) {
  if (!c->life()->alive) return;
  GameObject* go = c->gameObject_;
  app_.routines().StopAll(c);
  DeactivateComponent(c);
  if (c->awoken_) {
    c->destroyPending_ = true;
    Run<&Component::OnDestroy>(c, "OnDestroy");
  }
  c->life()->alive = false;
  auto& list = go->components_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == c) {
      // Kept rather than freed, because the passes hold raw pointers to it and one of its own
      // hooks may be on the call stack.
      graveyard_.push_back(std::move(*it));
      list.erase(it);
      break;
    }
  needsCompact_ = true;
}

void World::Compact(bool everything) {
  // During a pass the flag stays set, so a later call does the work.
  if (!needsCompact_ || passDepth_ > 0) return;
  needsCompact_ = false;
  auto forget = [](std::vector<Component*>& pass) {
    pass.erase(std::remove_if(pass.begin(), pass.end(), [](Component* c) { return !c->life()->alive; }), pass.end());
  };
  // Dead pointers leave the passes before the memory behind them is freed.
  forget(fixedPass_);
  forget(updatePass_);
  forget(latePass_);
  graveyard_.clear();
  // Sweeping the whole list is put off until an eighth of it is dead: with 100 objects, 12 dead
  // wait (96 is under 100) and 13 are swept.
  if (deadObjects_ == 0 || (!everything && deadObjects_ * 8 < objects_.size())) return;
  deadObjects_ = 0;
  // Objects die with their trees; freeing order does not matter once every tree is unlinked.
  std::vector<std::unique_ptr<GameObject>> dead;
  // Stable, because Find and RootsOf go by the order of this list.
  auto keep = std::stable_partition(objects_.begin(), objects_.end(), [](auto& g) { return g->life()->alive; });
  for (auto it = keep; it != objects_.end(); ++it) dead.push_back(std::move(*it));
  objects_.erase(keep, objects_.end());
  // Freed only once objects_ is whole again, so that no destructor runs while the list is half
  // rearranged.
  dead.clear();
}

void World::DestroyAll() {
  for (auto& g : objects_)
    if (g->life()->alive && !g->transform_->parent_) DestroyGameObjectNow(g.get());
  Compact(true);
  // Emptied last, as the hooks run above may have queued more.
  pendingStart_.clear();
  pendingDestroy_.clear();
  timedDestroy_.clear();
}

// Returns a list of its own, so callers can destroy the roots while going through it.
std::vector<GameObject*> World::RootsOf(const Scene* scene) const {
  std::vector<GameObject*> out;
  for (auto& g : objects_)
    if (g->scene_ == scene && !g->transform_->parent_ && g->life()->alive) out.push_back(g.get());
  return out;
}

// A bare name matches an object at any depth, while "/Name" matches roots only. Objects under
// construction or in a scene not yet active are not found.
GameObject* World::Find(std::string_view nameOrPath) const {
  auto live = [this](const GameObject* g) {
    return g->life()->alive && !g->constructing_ && (g->scene_ == activeScene_ || g->scene_ == survivors_.get());
  };
  size_t slash = nameOrPath.find('/');
  if (slash == std::string_view::npos) {
    // The name first: it sits in the object itself, where the life record is a visit elsewhere
    // for every object of the world.
    for (auto& g : objects_)
      if (g->name_ == nameOrPath && g->activeInHierarchy_ && live(g.get())) return g.get();
    return nullptr;
  }
  // A path: "/Root/Child" must start at a root; "Root/Child" too, as roots are where paths begin.
  std::string_view path = nameOrPath;
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  // "/Root/Child/Leaf" gives "Root" as first and "Child/Leaf" as rest.
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (auto& g : objects_) {
    if (!live(g.get()) || g->transform_->parent_ || g->name_ != first) continue;
    Transform* t = rest.empty() ? g->transform_ : g->transform_->Find(rest);
    // When this root has no active match, the search goes on to other roots of the same name.
    if (t && t->gameObject()->activeInHierarchy_) return t->gameObject();
  }
  return nullptr;
}

void World::RunPendingStarts() {
  // Components enabled during a Start are started in the same pass.
  std::vector<ObjectRef<Component>> waiting;
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i].get();
    if (!c || c->started_ || c->IsDestroyPending()) continue;
    if (!c->isActiveAndEnabled()) {
      // Disabled before its Start came: it stays queued for a later call.
      waiting.push_back(pendingStart_[i]);
      continue;
    }
    c->started_ = true;
    // Joined before Start runs, so a Start that throws does not cost the component its updates.
    // started_ lets this happen once per component.
    AddToPasses(c);
    Run<&Component::Start>(c, "Start");
  }
  pendingStart_ = std::move(waiting);
}

// Update order is therefore the order of starting. A disabled component keeps its place and is
// passed over until enabled again.
void World::AddToPasses(Component* c) {
  if (c->hookMask_ & kHookFixedUpdate) fixedPass_.push_back(c);
  if (c->hookMask_ & kHookUpdate) updatePass_.push_back(c);
  if (c->hookMask_ & kHookLateUpdate) latePass_.push_back(c);
}

template <typename Fn>
void World::ForEachInPass(std::vector<Component*>& pass, Fn&& fn) {
  // Components started during this pass join the next one. A component counts as live while
  // its OnEnable stands without an OnDisable, which is exactly active-and-enabled.
  ++passDepth_;
  size_t n = pass.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = pass[i];
    if (c->enabledCalled_ && !c->retired_ && !c->destroyPending_) fn(c);
  }
  --passDepth_;
}

void World::FixedUpdate() {
  ForEachInPass(fixedPass_, [](Component* c) { Run<&Component::FixedUpdate>(c, "FixedUpdate"); });
}
void World::Update() {
  ForEachInPass(updatePass_, [](Component* c) { Run<&Component::Update>(c, "Update"); });
}
void World::LateUpdate() {
  ForEachInPass(latePass_, [](Component* c) { Run<&Component::LateUpdate>(c, "LateUpdate"); });
}

void World::ApplicationQuit() {
  // Objects created by these hooks are not visited. Inactive and disabled components are, as long
  // as they have been awake.
  size_t n = objects_.size();
  for (size_t i = 0; i < n; ++i)
    for (size_t k = 0; k < objects_[i]->components_.size(); ++k) {
      Component* c = objects_[i]->components_[k].get();
      if (c->awoken_ && c->life()->alive) Run<&Component::OnApplicationQuit>(c, "OnApplicationQuit");
    }
}

std::vector<GameObject*> Scene::GetRootGameObjects() const { return world_.RootsOf(this); }

}  // namespace engine
