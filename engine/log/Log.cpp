/*
 * Passes each log line to the console sink and then to the registered sinks, through one
 * process-wide state guarded by a mutex. A write copies the sink pointers under the lock and calls
 * the sinks after releasing it, so a sink can add or remove sinks without deadlock. LogCapture
 * registers a private sink for its lifetime, and its queries work on a copy of the stored entries.
 */
#include "engine/log/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {
struct LogState {
  std::mutex mutex;
  std::vector<std::shared_ptr<LogSink>> sinks;
  std::shared_ptr<ConsoleLogSink> console = std::make_shared<ConsoleLogSink>();
  bool consoleEnabled = true;
};

// Built on first use, so logging also works from static initialisers that run before main.
LogState& State() {
  static LogState state;
  return state;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, const std::string& message) {
  LogState& s = State();
  std::vector<std::shared_ptr<LogSink>> sinks;
  std::shared_ptr<ConsoleLogSink> console;
  {
    // A sink removed by another thread after this copy can still receive this one line after
    // RemoveSink has returned.
    std::lock_guard lock(s.mutex);
    sinks = s.sinks;
    if (s.consoleEnabled) console = s.console;
  }
  LogEntry entry{level, message};
  if (console) console->Write(entry);
  for (auto& sink : sinks) sink->Write(entry);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Drops every registration of the sink: AddSink does not look for duplicates, and a sink added
  // twice gets each line twice until then.
  s.sinks.erase(std::remove(s.sinks.begin(), s.sinks.end(), sink), s.sinks.end());
}

void Log::SetConsoleEnabled(bool enabled) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.consoleEnabled = enabled;
}

void Log::SetConsoleLevel(LogLevel minimum) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.console->minimum = minimum;
}

void ConsoleLogSink::Write(const LogEntry& entry) {
  // The order of the enum is the order of severity: with a minimum of Warning (1), Info (0) is
  // dropped and Error (2) is printed.
  if (entry.level < minimum) return;
  std::fprintf(stderr, "[%s] %s\n", LogLevelName(entry.level), entry.message.c_str());
}

FileLogSink::FileLogSink(const std::string& path) { file_ = std::fopen(path.c_str(), "a"); }

FileLogSink::~FileLogSink() {
  if (file_) std::fclose(file_);
}

void FileLogSink::Write(const LogEntry& entry) {
  // If the file could not be opened, lines are dropped silently; IsOpen tells the caller.
  if (!file_) return;
  std::fprintf(file_, "[%s] %s\n", LogLevelName(entry.level), entry.message.c_str());
  std::fflush(file_);
}

// Needs its own mutex, because sinks are called outside the log's lock and several threads may
// append at once.
class LogCapture::Sink : public LogSink {
 public:
  void Write(const LogEntry& entry) override {
    std::lock_guard lock(mutex);
    entries.push_back(entry);
  }
  mutable std::mutex mutex;
  std::vector<LogEntry> entries;
};

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) { Log::AddSink(sink_); }

LogCapture::~LogCapture() { Log::RemoveSink(sink_); }

std::vector<LogEntry> LogCapture::Entries() const {
  std::lock_guard lock(sink_->mutex);
  return sink_->entries;
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
  std::vector<std::string> out;
  for (auto& e : Entries())
    if (e.level == level) out.push_back(e.message);
  return out;
}

bool LogCapture::Contains(LogLevel level, const std::string& fragment) const {
  for (auto& e : Entries())
    if (e.level == level && e.message.find(fragment) != std::string::npos) return true;
  return false;
}

bool LogCapture::Contains(const std::string& fragment) const {
  for (auto& e : Entries())
    if (e.message.find(fragment) != std::string::npos) return true;
  return false;
}

void LogCapture::Clear() {
  std::lock_guard lock(sink_->mutex);
  sink_->entries.clear();
}

}  // namespace engine
