#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/HookGuard.h"
#include "engine/log/Log.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_)
    if (e->handle) e->handle.destroy();
}

RoutineId RoutineScheduler::Start(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  auto entry = std::make_unique<Entry>();
  entry->id = RoutineId{nextId_++};
  entry->owner = owner;
  entry->ownerRef.Reset(owner);
  entry->handle = h;
  Entry* e = entry.get();
  entries_.push_back(std::move(entry));
  RoutineId id = e->id;
  if (!Advance(*e)) e->stopped = true;
  if (resumeDepth_ == 0) Sweep();
  return id;
}

bool RoutineScheduler::Advance(Entry& e) {
  if (e.stopped || !e.ownerRef) return false;
  ++resumeDepth_;
  e.handle.promise().wait.reset();
  e.handle.resume();
  --resumeDepth_;
  auto& promise = e.handle.promise();
  if (promise.error) {
    std::exception_ptr error = std::exchange(promise.error, nullptr);
    try {
      std::rethrow_exception(error);
    } catch (...) {
      ReportEscapedException(e.ownerRef.get(), "A routine (now ended)");
    }
    return false;
  }
  return !e.handle.done();
}

void RoutineScheduler::Stop(RoutineId id) {
  for (auto& e : entries_)
    if (e->id == id) e->stopped = true;
  if (resumeDepth_ == 0) Sweep();
}

void RoutineScheduler::StopAll(const Component* owner) {
  bool any = false;
  for (auto& e : entries_)
    if (e->owner == owner && !e->stopped) e->stopped = any = true;
  if (any && resumeDepth_ == 0) Sweep();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  for (auto& e : entries_)
    if (e->id == id) return !e->stopped && e->ownerRef;
  return false;
}

void RoutineScheduler::ResumeReady() {
  // Routines started during this pass already ran up to their first wait.
  size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& e = *entries_[i];
    if (e.stopped) continue;
    if (!e.ownerRef) {
      e.stopped = true;
      continue;
    }
    auto& wait = e.handle.promise().wait;
    bool ready = true;
    // A condition that throws ends its routine, like the routine's own code would.
    if (wait && !GuardHook(e.ownerRef.get(), "The wait condition of a routine (now ended)",
                           [&] { ready = wait->IsReady(app_); })) {
      e.stopped = true;
      continue;
    }
    if (!ready) continue;
    if (!Advance(e)) e.stopped = true;
  }
  Sweep();
}

void RoutineScheduler::Sweep() {
  auto dead = std::stable_partition(entries_.begin(), entries_.end(), [](auto& e) { return !e->stopped; });
  std::vector<std::unique_ptr<Entry>> gone;
  for (auto it = dead; it != entries_.end(); ++it) gone.push_back(std::move(*it));
  entries_.erase(dead, entries_.end());
  // Destroying a frame may run destructors that stop other routines: do it after the erase.
  for (auto& e : gone)
    if (e->handle) e->handle.destroy();
}

NextFrame::NextFrame() : frame_(Application::Current().time().frameCount()) {}
bool NextFrame::IsReady(const Application& app) const { return app.time().frameCount() > frame_; }

WaitForSeconds::WaitForSeconds(float seconds) : until_(Application::Current().time().time() + seconds) {}
// A microsecond of slack: a wait of 0.1f seconds is a hair over 0.1 and would otherwise
// miss the frame that reaches 0.1 s.
bool WaitForSeconds::IsReady(const Application& app) const { return app.time().time() + 1e-6 >= until_; }

bool WaitForRoutine::IsReady(const Application& app) const { return !app.routines().IsRunning(id_); }

}  // namespace engine
