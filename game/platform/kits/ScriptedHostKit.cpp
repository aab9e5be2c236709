/*
 * Records requests as lines of text and answers adverts from a queue of outcomes filled
 * beforehand. One-shot and lasting adverts meet in Present, which takes the next outcome and
 * either plays the events at once, still inside the show call, or keeps them in pending for a
 * later Play.
 */
#include "game/platform/kits/ScriptedHostKit.h"

namespace game {

ScriptedHostKit* ScriptedHostKit::Install() {
  auto owned = std::make_unique<ScriptedHostKit>();
  // Taken before the move empties `owned`; valid until another kit is installed or the process is
  // reset.
  ScriptedHostKit* kit = owned.get();
  SetHostKit(std::move(owned));
  return kit;
}

void ScriptedHostKit::Start(const std::string& appKey, std::function<void(int)> done) {
  requests.push_back("start:" + appKey);
  if (done) done(startCode);
}

void ScriptedHostKit::Present(AdEvents events) {
  AdOutcome outcome = AdOutcome::Pending;
  if (!outcomes.empty()) {
    outcome = outcomes.front();
    outcomes.pop_front();
  }
  if (outcome == AdOutcome::Pending)
    pending.push_back(std::move(events));
  else
    Play(events, outcome);
}

void ScriptedHostKit::ShowVideoAd(const std::string& unitId, AdEvents events) {
  requests.push_back("video:" + unitId);
  Present(std::move(events));
}

void ScriptedHostKit::ShowInterstitialAd(const std::string& unitId, AdEvents events) {
  requests.push_back("interstitial:" + unitId);
  Present(std::move(events));
}

int ScriptedHostKit::CreateAd(AdKind kind, const std::string& unitId, AdEvents events) {
  int handle = nextAd_++;
  ads[handle] = {kind, unitId, std::move(events)};
  requests.push_back(Describe("create", handle));
  return handle;
}

std::string ScriptedHostKit::Describe(const char* verb, int ad) const {
  auto it = ads.find(ad);
  if (it == ads.end()) return std::string(verb) + ":unknown:" + std::to_string(ad);
  return AdRequest(verb, it->second);
}

void ScriptedHostKit::ShowAd(int ad, std::function<void(const std::string&)> onError) {
  requests.push_back(Describe("show", ad));
  auto it = ads.find(ad);
  if (it == ads.end()) return;
  // Works on a copy: this show's error handler does not overwrite the stored events, and a
  // callback may destroy the advert while its events are being played.
  AdEvents events = it->second.events;
  events.onError = std::move(onError);
  Present(std::move(events));
}

void ScriptedHostKit::LoadAd(int ad) {
  requests.push_back(Describe("load", ad));
  if (auto it = ads.find(ad); it != ads.end() && it->second.events.onLoad) it->second.events.onLoad();
}

void ScriptedHostKit::DestroyAd(int ad) {
  // Described before the erase, while the kind and unit id can still be looked up.
  requests.push_back(Describe("destroy", ad));
  ads.erase(ad);
}

// Finished gives onShown then onClose(true), ClosedEarly gives onShown then onClose(false), Shown
// stops after onShown, and Failed gives only onError.
void ScriptedHostKit::Play(const AdEvents& events, AdOutcome outcome) {
  if (outcome == AdOutcome::Failed) {
    if (events.onError) events.onError("no fill");
    return;
  }
  if (events.onShown) events.onShown();
  if (outcome == AdOutcome::Shown) return;
  if (events.onClose) events.onClose(outcome == AdOutcome::Finished);
}

}  // namespace game
