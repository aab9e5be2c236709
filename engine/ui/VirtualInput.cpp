#include "engine/ui/VirtualInput.h"

#include "engine/core/Application.h"
#include "engine/log/Log.h"

namespace engine {

bool VirtualAxisService::RegisterVirtualAxis(const std::string& name) {
  if (name.empty()) {
    Log::Error("A virtual axis needs a name");
    return false;
  }
  if (!axes_.emplace(name, 0.0f).second) {
    Log::Error(Str("There is already a virtual axis named \"", name, "\" registered"));
    return false;
  }
  reportedWrites_.erase(name);
  reportedReads_.erase(name);
  return true;
}

bool VirtualAxisService::UnRegisterVirtualAxis(std::string_view name) {
  auto it = axes_.find(name);
  if (it == axes_.end()) return false;
  axes_.erase(it);
  return true;
}

bool VirtualAxisService::AxisExists(std::string_view name) const { return axes_.find(name) != axes_.end(); }

bool VirtualAxisService::SetAxis(std::string_view name, float value) {
  auto it = axes_.find(name);
  if (it == axes_.end()) {
    if (reportedWrites_.emplace(name).second)
      Log::Error(Str("No virtual axis named \"", name, "\" is registered; the value is dropped"));
    return false;
  }
  it->second = value;
  return true;
}

float VirtualAxisService::GetAxis(std::string_view name) const {
  auto it = axes_.find(name);
  if (it != axes_.end()) return it->second;
  if (reportedReads_.emplace(name).second)
    Log::Warning(Str("No virtual axis named \"", name, "\" is registered; it reads as 0"));
  return 0.0f;
}

VirtualAxisService& CrossPlatformInputManager::Service() {
  return Application::Current().GetOrAddService<VirtualAxisService>();
}
bool CrossPlatformInputManager::RegisterVirtualAxis(const std::string& name) {
  return Service().RegisterVirtualAxis(name);
}
bool CrossPlatformInputManager::UnRegisterVirtualAxis(std::string_view name) {
  return Service().UnRegisterVirtualAxis(name);
}
bool CrossPlatformInputManager::AxisExists(std::string_view name) { return Service().AxisExists(name); }
bool CrossPlatformInputManager::SetAxis(std::string_view name, float value) { return Service().SetAxis(name, value); }
float CrossPlatformInputManager::GetAxis(std::string_view name) { return Service().GetAxis(name); }

}  // namespace engine
