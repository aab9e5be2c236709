#pragma once
// Named virtual input axes: on-screen sticks write them, game code reads them.
//
//   VirtualAxisService& axes = app.GetOrAddService<VirtualAxisService>();
//   axes.RegisterVirtualAxis("Horizontal");
//   axes.SetAxis("Horizontal", 0.5f);
//   float h = CrossPlatformInputManager::GetAxis("Horizontal");
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/EngineService.h"

namespace engine {

class Application;

class VirtualAxisService : public EngineService {
 public:
  explicit VirtualAxisService(Application&) {}

  // False, with an error in the log, when the name is empty or already registered.
  bool RegisterVirtualAxis(const std::string& name);
  // Removes the axis; false when there was none.
  bool UnRegisterVirtualAxis(std::string_view name);
  bool AxisExists(std::string_view name) const;
  // Sets the value of a registered axis; an unknown name is an error in the log (once per name).
  bool SetAxis(std::string_view name, float value);
  // The value of a registered axis (0 right after registering); an unknown name reads as 0
  // with a warning in the log (once per name).
  float GetAxis(std::string_view name) const;

 private:
  std::map<std::string, float, std::less<>> axes_;
  // Unknown names already reported, for writes and for reads.
  std::set<std::string, std::less<>> reportedWrites_;
  mutable std::set<std::string, std::less<>> reportedReads_;
};

// Static access for game code: the current Application's virtual axes.
class CrossPlatformInputManager {
 public:
  static bool RegisterVirtualAxis(const std::string& name);
  static bool UnRegisterVirtualAxis(std::string_view name);
  static bool AxisExists(std::string_view name);
  static bool SetAxis(std::string_view name, float value);
  static float GetAxis(std::string_view name);

 private:
  static VirtualAxisService& Service();
};

}  // namespace engine
