#pragma once
// The engine log: three levels, any number of sinks. Process-wide, like stderr, so that
// code without an Application (tools, pure rules) can log too.
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

struct LogEntry {
  LogLevel level;
  std::string message;
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogEntry& entry) = 0;
};

class Log {
 public:
  static void Info(const std::string& message) { Write(LogLevel::Info, message); }
  static void Warning(const std::string& message) { Write(LogLevel::Warning, message); }
  static void Error(const std::string& message) { Write(LogLevel::Error, message); }
  static void Write(LogLevel level, const std::string& message);

  // Sinks are shared so a sink can outlive a scope that removes it while a write is in flight.
  static void AddSink(std::shared_ptr<LogSink> sink);
  static void RemoveSink(const std::shared_ptr<LogSink>& sink);
  // The console sink is present from the start; headless tests usually silence it.
  static void SetConsoleEnabled(bool enabled);
  static void SetConsoleLevel(LogLevel minimum);
};

// Writes each line to stderr as "[level] message".
class ConsoleLogSink : public LogSink {
 public:
  void Write(const LogEntry& entry) override;
  LogLevel minimum = LogLevel::Info;
};

// Appends each line to a file, flushed per line so a crash loses nothing already logged.
class FileLogSink : public LogSink {
 public:
  explicit FileLogSink(const std::string& path);
  ~FileLogSink() override;
  bool IsOpen() const { return file_ != nullptr; }
  void Write(const LogEntry& entry) override;

 private:
  std::FILE* file_ = nullptr;
};

// Keeps every line for a test to read; registered for its own lifetime.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogEntry> Entries() const;
  std::vector<std::string> Messages(LogLevel level) const;
  // True when some line at `level` contains `fragment`.
  bool Contains(LogLevel level, const std::string& fragment) const;
  bool Contains(const std::string& fragment) const;
  void Clear();

 private:
  class Sink;
  std::shared_ptr<Sink> sink_;
};

// Builds a message from pieces: Str("coins ", 30, " at ", pos).
template <typename... Parts>
std::string Str(const Parts&... parts) {
  std::ostringstream os;
  (os << ... << parts);
  return os.str();
}

}  // namespace engine
