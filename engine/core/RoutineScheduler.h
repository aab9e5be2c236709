#pragma once
#include <memory>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"

namespace engine {

class Application;
class Component;

// Runs the routines of every component: resumes each whose wait is over, once per frame.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(Application& app) : app_(app) {}
  ~RoutineScheduler();

  RoutineId Start(Component* owner, Routine routine);
  void Stop(RoutineId id);
  void StopAll(const Component* owner);
  bool IsRunning(RoutineId id) const;
  size_t count() const { return entries_.size(); }

  // The frame's routine phase.
  void ResumeReady();

 private:
  struct Entry {
    RoutineId id;
    const Component* owner;
    ObjectRef<Component> ownerRef;
    Routine::Handle handle;
    bool stopped = false;
  };
  // Runs the routine up to its next wait; false when it has finished.
  bool Advance(Entry& e);
  void Sweep();

  Application& app_;
  std::vector<std::unique_ptr<Entry>> entries_;
  unsigned long long nextId_ = 1;
  int resumeDepth_ = 0;
};

}  // namespace engine
