#include "game/ui/common/IOStaticRes.h"

#include <optional>

#include "engine/core/ProcessState.h"
#include "engine/core/Resources.h"
#include "engine/log/Log.h"
#include "game/data/BotNames.h"
#include "game/data/IOManagerData.h"

namespace game {

namespace {

// An empty optional means "not loaded yet", which keeps it apart from a list that was loaded and
// has no entries.
struct Caches {
  std::optional<IOStaticRes::SpriteList> div, dayTitle, dayType, rankHead, role, skill, killCue;
  std::shared_ptr<engine::Template> rankPlayer, matchingItem, hpBar, roleStandIn;
  std::optional<std::vector<std::shared_ptr<engine::Template>>> roleBodies;
};

// The function-local static is built at the first call, so the order in which other globals are
// initialized does not matter.
Caches& Cache() {
  static Caches caches;
  return caches;
}

// Entry i is the picture at prefix + (i + 1).
IOStaticRes::SpriteList Numbered(const std::string& prefix, size_t count) {
  IOStaticRes::SpriteList list(count);
  for (size_t i = 0; i < count; ++i) list[i] = engine::Resources::Load<engine::Sprite>(prefix + std::to_string(i + 1));
  return list;
}

// Entries follow the order of the paths, and callers index by that order, so reordering a path
// list changes which picture an index means.
IOStaticRes::SpriteList Named(const std::vector<std::string>& paths) {
  IOStaticRes::SpriteList list;
  for (const auto& p : paths) list.push_back(engine::Resources::Load<engine::Sprite>(p));
  return list;
}

// Make runs only while the slot is empty. The returned reference points into the cache and stays
// valid until Reset replaces it.
template <typename Make>
const IOStaticRes::SpriteList& Once(std::optional<IOStaticRes::SpriteList>& slot, Make make) {
  if (!slot) slot = make();
  return *slot;
}

// A null slot is the only sign of "not loaded", so a template that came back null is requested
// again at the next call, unlike the lists in Once.
std::shared_ptr<engine::Template> Tpl(std::shared_ptr<engine::Template>& slot, const char* path) {
  if (!slot) slot = engine::Resources::Load<engine::Template>(path);
  return slot;
}

}  // namespace

const IOStaticRes::SpriteList& IOStaticRes::SprDiv() {
  return Once(Cache().div, [] { return Numbered("IOFrameUI/Div/imgDiv", 5); });
}
const IOStaticRes::SpriteList& IOStaticRes::SprDayCheckTitle() {
  return Once(Cache().dayTitle, [] { return Numbered("IOFrameUI/DayCheck/txtDay", 7); });
}
const IOStaticRes::SpriteList& IOStaticRes::SprDayCheckType() {
  return Once(Cache().dayType, [] {
    return Named({"IOFrameUI/DayCheck/imgDayCheckCoin", "IOFrameUI/DayCheck/imgDayCheckRole"});
  });
}
const IOStaticRes::SpriteList& IOStaticRes::SprRankHeadBG() {
  return Once(Cache().rankHead, [] {
    return Named({"IOFrameUI/Mode/imgRank1HeadBG", "IOFrameUI/Mode/imgRank2HeadBG", "IOFrameUI/Mode/imgRank3HeadBG",
                  "IOFrameUI/Mode/imgRankNHeadBG"});
  });
}
const IOStaticRes::SpriteList& IOStaticRes::SprRole() {
  // The length is taken from the settings at the first call and then kept, so the settings must be
  // in place before it. Role index 0 is picture "IOFrameUI/RoleHead/1".
  return Once(Cache().role,
              [] { return Numbered("IOFrameUI/RoleHead/", IOManagerData::SettingData().RoleSetting.size()); });
}
const IOStaticRes::SpriteList& IOStaticRes::SprSkill() {
  return Once(Cache().skill,
              [] { return Numbered("IOFrameUI/Skill/", IOManagerData::SettingData().SkillSetting.size()); });
}
const IOStaticRes::SpriteList& IOStaticRes::SprKillCue() {
  return Once(Cache().killCue, [] { return Numbered("IOFrameUI/Game/txtKillC", 4); });
}
std::shared_ptr<engine::Template> IOStaticRes::ImgRankPlayer() {
  return Tpl(Cache().rankPlayer, "Prefab/UI/imgRankPlayer");
}
std::shared_ptr<engine::Template> IOStaticRes::ImgMatchingItem() {
  return Tpl(Cache().matchingItem, "Prefab/UI/imgMatchingItem");
}
std::shared_ptr<engine::Template> IOStaticRes::IO3DHPBar() { return Tpl(Cache().hpBar, "Prefab/UI/IO3DHPBar"); }
std::shared_ptr<engine::Template> IOStaticRes::RoleBody(int roleIndex) {
  Caches& c = Cache();
  // The whole list is built at the first request, so a role without a body is logged once and not
  // at every lookup.
  if (!c.roleBodies) {
    c.roleBodies.emplace();
    engine::AssetStore& assets = engine::Application::Current().assets();
    for (size_t i = 0; i < IOManagerData::SettingData().RoleSetting.size(); ++i) {
      const std::string path = "Prefabs/Combat/RoleBody" + std::to_string(i);
      // Looking for the file first lets a body that does not exist be reported as information
      // without attempting the load.
      if (assets.ResolveFile(path, engine::Template::Extensions())) {
        c.roleBodies->push_back(assets.Load<engine::Template>(path));
      } else {
        engine::Log::Info("IOStaticRes: no fighter body \"" + path + "\" yet; role " + std::to_string(i) +
                          " is shown by the stand-in");
        // The null entry keeps the list aligned with the role indexes; skipping it would shift
        // every later role onto the wrong body.
        c.roleBodies->push_back(nullptr);
      }
    }
  }
  if (roleIndex >= 0 && static_cast<size_t>(roleIndex) < c.roleBodies->size())
    if (const auto& body = (*c.roleBodies)[static_cast<size_t>(roleIndex)]) return body;
  return Tpl(c.roleStandIn, "Prefab/UI/RoleStandIn");
}
std::vector<std::string>& IOStaticRes::StrNames() { return game::StrNames(); }

// References handed out earlier by the list getters dangle after this, so callers must fetch them
// again; templates held by shared_ptr live on.
void IOStaticRes::Reset() {
  Cache() = Caches();
  ResetStrNames();
}

ARENA_PROCESS_RESET("the static resources") { IOStaticRes::Reset(); }

}  // namespace game
