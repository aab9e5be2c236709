#pragma once
// An object template: a JSON tree of objects that Instantiate copies into the scene.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/json/Json.h"

namespace engine {

class AssetStore;
class ObjectPlan;

class Template : public Asset {
 public:
  explicit Template(Json json) : json_(std::move(json)) {}
  // Not copied: a copy would share a plan that points into this one's JSON.
  Template(const Template&) = delete;
  Template& operator=(const Template&) = delete;
  const Json& json() const { return json_; }

  // The object builder's plan of the JSON (engine/core/ObjectPlan.h), made at the first
  // instance and kept for the next ones; the JSON never changes while the plan is kept.
  const std::shared_ptr<const ObjectPlan>& plan() const { return plan_; }
  void KeepPlan(std::shared_ptr<const ObjectPlan> plan) const { plan_ = std::move(plan); }

  static std::vector<std::string> Extensions() { return {".json"}; }
  static std::shared_ptr<Template> LoadAsset(AssetStore& store, const std::string& file);

 private:
  Json json_;
  mutable std::shared_ptr<const ObjectPlan> plan_;
};

}  // namespace engine
