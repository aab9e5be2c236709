#pragma once
// An X display of its own (Xvfb) for running the windowed game where no screen is attached:
// tests, benchmarks and screenshots on servers. Mesa draws into it in software.
#include <memory>
#include <string>

namespace engine {

class VirtualDisplay {
 public:
  // Starts Xvfb on a free display number, waits until it serves, and points DISPLAY at it
  // (and Mesa at its software rasteriser). Throws std::runtime_error saying why when Xvfb
  // is missing or does not come up.
  static std::unique_ptr<VirtualDisplay> Start(int width = 1280, int height = 720);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // ":N"
  const std::string& name() const { return name_; }

 private:
  VirtualDisplay(int pid, std::string name) : pid_(pid), name_(std::move(name)) {}
  int pid_;
  std::string name_;
};

}  // namespace engine
