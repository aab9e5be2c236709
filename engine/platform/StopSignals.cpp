#include "engine/platform/StopSignals.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>

namespace engine {

namespace {

std::atomic<int> g_signal{0};
std::atomic<void (*)() noexcept> g_onStop{nullptr};
static_assert(std::atomic<int>::is_always_lock_free);
// Made when the handlers are installed; armed (timer_settime is async-signal-safe) by the first
// signal. It raises SIGALRM.
timer_t g_grace;
bool g_haveGrace = false;

void SetTimer(long microseconds) {
  if (!g_haveGrace) return;
  itimerspec timer{};
  timer.it_value.tv_sec = microseconds / 1'000'000;
  timer.it_value.tv_nsec = (microseconds % 1'000'000) * 1000;
  timer_settime(g_grace, 0, &timer, nullptr);
}

void OnGraceOver(int) { _exit(128 + g_signal.load()); }

void OnStopSignal(int sig) {
  int expected = 0;
  if (!g_signal.compare_exchange_strong(expected, sig)) _exit(128 + expected);  // asked twice
  if (auto onStop = g_onStop.load()) onStop();
  SetTimer(StopSignals::kGraceMicroseconds);
}

void Handle(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // A wait the main thread is in (a network poll, a lock) comes back early instead of resuming.
  action.sa_flags = 0;
  sigaction(sig, &action, nullptr);
}

}  // namespace

void StopSignals::Install(void (*onStop)() noexcept) {
  g_onStop.store(onStop);
  if (!g_haveGrace) {
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGALRM;
    g_haveGrace = timer_create(CLOCK_MONOTONIC, &event, &g_grace) == 0;
  }
  Handle(SIGALRM, OnGraceOver);
  Handle(SIGINT, OnStopSignal);
  Handle(SIGTERM, OnStopSignal);
}

bool StopSignals::requested() noexcept { return g_signal.load() != 0; }
int StopSignals::signal() noexcept { return g_signal.load(); }

void StopSignals::Reset() noexcept {
  Handle(SIGINT, SIG_DFL);
  Handle(SIGTERM, SIG_DFL);
  SetTimer(0);
  g_signal.store(0);
}

}  // namespace engine
