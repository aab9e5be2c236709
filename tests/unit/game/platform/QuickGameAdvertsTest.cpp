// The quick-game adapter's adverts: the version gates per host, Init's start-up order, and
// what each advert event leads to, with the scripted host kit playing the outcomes.
#include <gtest/gtest.h>

#include <functional>

#include "engine/log/Log.h"
#include "game/platform/kits/DesktopHostKit.h"
#include "tests/support/QuickGameTest.h"

using game::AdOutcome;
using game::OVManager;

namespace {

using QuickGameAdverts = testing_support::QuickGameTest;
using Requests = std::vector<std::string>;

// The values are printed as plain numbers in the test traces, so "feature 0" is Reward and
// "feature 5" is Vibration; reordering them changes what a failure message means.
enum class Feature { Reward, BoxPortal, Custom, Banner, Shortcut, Vibration };

// One row of the gate table. A version of -1 stands for a host that has reported none yet, and
// `offered` says whether the request must reach the kit.
struct GateCase {
  const char* host;
  int version;
  Feature feature;
  bool offered;
};

// Asks for the feature.
void Ask(Feature f) {
  // Each feature goes through the same static call the game uses, so the gate inside OVManager is
  // what gets tested. A feature added to the enum needs a case here, or asking for it does nothing
  // and its rows read as refused.
  switch (f) {
    case Feature::Reward:
      OVManager::CreateRewardAD();
      break;
    case Feature::BoxPortal:
      OVManager::CreateBoxProtalAd();
      break;
    case Feature::Custom:
      OVManager::CreateCustomAD();
      break;
    case Feature::Banner:
      OVManager::CreateBannerAD();
      break;
    case Feature::Shortcut:
      OVManager::InstallShortCut();
      break;
    case Feature::Vibration:
      OVManager::VibShort();
      break;
  }
}
// Asks for the feature; true when the request reached the host kit.
bool Ask(Feature f, game::ScriptedHostKit& kit) {
  // The kit's list grows with each request, so the answer holds only if the caller emptied it just
  // before; a leftover entry would read as "offered".
  Ask(f);
  return !kit.requests.empty();
}

// Runs each row as one isolated request: set host and version, empty the list, ask, then see
// whether anything arrived. The rows sit in pairs around a minimum where they can, since an
// off-by-one in a gate shows only there.
TEST_F(QuickGameAdverts, EveryFeatureWaitsForItsHostVersion) {
  using F = Feature;
  // A row such as OPPO 1075 and 1076 for the box portal pins the minimum from both sides: 1075
  // must give nothing and 1076 must give a request, so the comparison has to include the minimum
  // itself.
  const GateCase cases[] = {
      // Before the host has reported a version every gate passes, on either host.
      {"OPPO", -1, F::Reward, true},
      {"OPPO", -1, F::BoxPortal, true},
      {"OPPO", -1, F::Custom, true},
      {"OPPO", -1, F::Banner, true},
      {"OPPO", -1, F::Shortcut, true},
      {"OPPO", -1, F::Vibration, true},
      {"VIVO", -1, F::Custom, true},
      {"VIVO", -1, F::Reward, true},
      // VIVO 1040: video off (1041), box portal on (1020), banner on (1031), shortcut off
      // (1041), vibration on (1040).
      {"VIVO", 1040, F::Reward, false},
      {"VIVO", 1040, F::BoxPortal, true},
      {"VIVO", 1040, F::Banner, true},
      {"VIVO", 1040, F::Shortcut, false},
      {"VIVO", 1040, F::Vibration, true},
      {"VIVO", 1040, F::Custom, false},
      {"VIVO", 1041, F::Reward, true},
      {"VIVO", 1041, F::Shortcut, true},
      {"VIVO", 1019, F::BoxPortal, false},
      {"VIVO", 1030, F::Banner, false},
      {"VIVO", 1039, F::Vibration, false},
      {"VIVO", 1091, F::Custom, true},
      // OPPO, each feature just below and at its minimum.
      {"OPPO", 1050, F::Reward, false},
      {"OPPO", 1051, F::Reward, true},
      {"OPPO", 1075, F::BoxPortal, false},
      {"OPPO", 1076, F::BoxPortal, true},
      {"OPPO", 1093, F::Custom, false},
      {"OPPO", 1094, F::Custom, true},
      {"OPPO", 1050, F::Banner, false},
      {"OPPO", 1051, F::Banner, true},
      {"OPPO", 1039, F::Shortcut, false},
      {"OPPO", 1040, F::Shortcut, true},
      {"OPPO", 1098, F::Vibration, false},
      {"OPPO", 1099, F::Vibration, true},
      // Any other host is offered nothing once a version is known.
      {"233", 9999, F::Reward, false},
      {"Wechat", 9999, F::Banner, false},
  };
  // One Init serves all rows. With the ids already known, a refused request points to the gate and
  // not to a missing advert id.
  OVManager::Init(engine::Json::parse(testing_support::kQuickGameAdIds));
  for (const GateCase& c : cases) {
    SCOPED_TRACE(std::string(c.host) + " " + std::to_string(c.version) + " feature " +
                 std::to_string(static_cast<int>(c.feature)));
    // Host and version change between rows without a new Init, so the gate has to read both at the
    // time of the request; values remembered from the start would fail here.
    frame_->PlatformType = c.host;
    // Holds the vibration switch on in each row, so that a Vibration row depends on the host and
    // version alone.
    prefs_->SetData("isOpenVib", 1);
    kit->version = c.version;
    // Removes what Init and the earlier rows left. Without this, the start-up requests alone would
    // make the first row pass.
    kit->requests.clear();
    // For VIVO 1040 and Reward, 1040 is below 1041, no request is made, the list stays empty and
    // Ask gives false, as the row says.
    EXPECT_EQ(Ask(c.feature, *kit), c.offered);
  }
}

// Repeats the round on the desktop host for both host names, to show that its default version is
// high enough for all six gates.
TEST_F(QuickGameAdverts, TheDesktopHostOffersEveryFeatureByDefault) {
  using F = Feature;
  for (const char* host : {"OPPO", "VIVO"}) {
    frame_->PlatformType = host;
    // SetHostKit takes ownership of the current host, so from here the test reads the desktop
    // host's own list and leaves the fixture's scripted kit alone.
    game::SetHostKit(nullptr);  // a new desktop host, as the build settings make it
    // The cast to a reference throws if the current host is of another type, which ends the test
    // at once instead of going on with a wrong pointer.
    auto& desktop = dynamic_cast<game::DesktopHostKit&>(game::CurrentHostKit());
    // A version of -1 would let every request through, and the checks below would then say nothing
    // about the gates.
    EXPECT_NE(desktop.PlatformVersion(), -1) << "it reports a version, as a real host does";
    // Drops the state built for the previous host name, so that the second round starts like the
    // first.
    OVManager::Reset();
    OVManager::Init(engine::Json::parse(testing_support::kQuickGameAdIds));
    prefs_->SetData("isOpenVib", 1);
    for (Feature f : {F::Reward, F::BoxPortal, F::Custom, F::Banner, F::Shortcut, F::Vibration}) {
      SCOPED_TRACE(std::string(host) + " feature " + std::to_string(static_cast<int>(f)));
      // Init has already put requests in this list and it is not emptied here, so growth is
      // measured. The check is "greater", because one call may make more than one request.
      const size_t before = desktop.requests().size();
      Ask(f);
      EXPECT_GT(desktop.requests().size(), before);
    }
  }
}

// Covers the start with a full set of ids and then with two of them missing, where the rest must
// still be created.
TEST_F(QuickGameAdverts, InitStartsTheKitAndCreatesVideoBoxPortalAndCustomInThatOrder) {
  // Without an argument Init takes the ids from the COSDataManager's parsed document, which is why
  // the second half of the test changes that document.
  OVManager::Init();
  EXPECT_EQ(kit->requests, (Requests{"start:", "create:video:r", "create:box:x", "create:custom:c"}))
      << "no banner at start";
  // Both ways to the manager must lead to the same object: looking it up by name and asking
  // Instance().
  ASSERT_NE(engine::GameObject::Find("OVManager"), nullptr);
  EXPECT_EQ(OVManager::Instance()->gameObject(), engine::GameObject::Find("OVManager"));

  // An id missing from the document is reported and that advert is left out.
  OVManager::Reset();
  // Starts the second list from nothing, so that the comparison below sees the second start alone.
  kit->requests.clear();
  engine::LogCapture log;
  // "Reward" is a number here and must arrive as the text "12". "Box" and "Banner" are both
  // absent.
  cos_->ADIDJsonData = engine::Json::parse(R"({"Reward": 12, "Custom": "c"})");
  OVManager::Init();
  EXPECT_EQ(kit->requests, (Requests{"start:", "create:video:12", "create:custom:c"}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "OVManager: the advert-id document has no \"Box\""));
  kit->requests.clear();
  // Asking later for an advert whose id is missing must also be harmless: the box portal was never
  // created and the banner has no id, so neither call may reach the kit.
  OVManager::ShowBoxPortal();
  OVManager::CreateBannerAD();
  EXPECT_TRUE(kit->requests.empty());
}

// Puts one JSON value after another in place of the box portal's id. The other adverts must be
// created in each case, so one bad id does not stop the start.
TEST_F(QuickGameAdverts, AnIdThatIsNoTextIsReportedByItsKeyAndLeftOut) {
  // `box` is JSON text, parsed before use, so "null" means a JSON null and not a missing key.
  struct Case {
    const char* box;
    const char* logged;  // nullptr: taken, nothing reported
    Requests expected;
  };
  // Boolean, object, array and null are refused. The number 1492703 is accepted and becomes the
  // text "1492703" in the create request.
  const Case cases[] = {
      {"true", "the advert-id document's \"Box\" is boolean (true)", {"start:", "create:video:r", "create:custom:c"}},
      {R"({"id": "x"})", "\"Box\" is object", {"start:", "create:video:r", "create:custom:c"}},
      {R"(["x"])", "\"Box\" is array", {"start:", "create:video:r", "create:custom:c"}},
      {"null", "\"Box\" is null", {"start:", "create:video:r", "create:custom:c"}},
      {"1492703", nullptr, {"start:", "create:video:r", "create:box:1492703", "create:custom:c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    OVManager::Reset();
    kit->requests.clear();
    // Each case gets its own capture, because the accepted number requires that no error at all
    // was logged.
    engine::LogCapture log;
    // The full document is parsed anew each time, so a value set for one case cannot reach the
    // next.
    engine::Json ids = engine::Json::parse(testing_support::kQuickGameAdIds);
    ids["Box"] = engine::Json::parse(c.box);
    // This form of Init takes the ids directly, without going through the COSDataManager.
    OVManager::Init(ids);
    EXPECT_EQ(kit->requests, c.expected);
    if (c.logged)
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged));
    else
      EXPECT_TRUE(log.Messages(engine::LogLevel::Error).empty());
  }
}

// One row of the event table. The outcomes are taken one for each show, in order; `paid` means
// exactly one payment, and `rewardPending` means the callback is still held after the action.
struct EventCase {
  const char* what;
  std::vector<AdOutcome> outcomes;
  std::function<void()> act;
  Requests expected;
  bool paid;
  bool rewardPending;
};

// Compares whole request lists, so an extra, missing or reordered step fails as well as a wrong
// one.
TEST_F(QuickGameAdverts, EachAdvertEventLeadsToItsNextStep) {
  int paid = 0;
  // The counter is captured by reference, and the manager may keep the inner callback after the
  // call returns, as in the failed video's row.
  auto askReward = [&paid] { OVManager::ShowReward([&paid] { ++paid; }); };
  // Where a row has one outcome but two shows, as with the failed banner, the first show uses the
  // failure and the second has no outcome left, so the chain ends there.
  const EventCase cases[] = {
      {"video watched to the end: paid, loaded again",
       {AdOutcome::Finished},
       askReward,
       {"show:video:r", "load:video:r"},
       true,
       false},
      {"video closed early: nothing paid, cleared, loaded again",
       {AdOutcome::ClosedEarly},
       askReward,
       {"show:video:r", "load:video:r"},
       false,
       false},
      {"video failed: not-ready notice, made again, the reward still waits",
       {AdOutcome::Failed},
       askReward,
       {"show:video:r", "notice", "destroy:video:r", "create:video:r"},
       false,
       true},
      {"box portal closed: made again",
       {AdOutcome::ClosedEarly},
       OVManager::ShowBoxPortal,
       {"show:box:x", "destroy:box:x", "create:box:x"},
       false,
       false},
      {"box portal failed: notice, made again",
       {AdOutcome::Failed},
       OVManager::ShowBoxPortal,
       {"show:box:x", "notice", "destroy:box:x", "create:box:x"},
       false,
       false},
      {"custom advert failed: made again, not shown",
       {AdOutcome::Failed},
       OVManager::ShowCustom,
       {"show:custom:c", "destroy:custom:c", "create:custom:c"},
       false,
       false},
      {"banner failed: a new banner, shown again",
       {AdOutcome::Failed},
       OVManager::CreateBannerAD,
       {"create:banner:b", "show:banner:b", "destroy:banner:b", "create:banner:b", "show:banner:b"},
       false,
       false},
      {"banner hidden: destroyed",
       {AdOutcome::Shown},
       [] {
         OVManager::CreateBannerAD();
         OVManager::HideBanner();
         // Hiding twice must give a single destroy request: after the first call there is no
         // banner left to remove.
         OVManager::HideBanner();
       },
       {"create:banner:b", "show:banner:b", "destroy:banner:b"},
       false,
       false},
  };
  for (const EventCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Also drops a waiting reward. The failed video leaves one behind, and the box portal row
    // after it expects none.
    OVManager::Reset();
    OVManager::Init();
    // Takes out the start-up requests, which the expected lists do not contain.
    kit->requests.clear();
    kit->outcomes.assign(c.outcomes.begin(), c.outcomes.end());
    paid = 0;
    c.act();
    EXPECT_EQ(kit->requests, c.expected);
    EXPECT_EQ(paid, c.paid ? 1 : 0);
    EXPECT_EQ(static_cast<bool>(OVManager::rewardCallBack), c.rewardPending);
  }
}

// A failed show keeps the callback, and the payment is tied to the next finished video, even
// though no new ShowReward call is made.
TEST_F(QuickGameAdverts, AfterAFailedShowTheNextWatchedVideoPaysTheWaitingReward) {
  OVManager::Init();
  int paid = 0;
  // One failure, used up by the show below. The re-created video is not shown by itself, so
  // nothing more happens until the test plays an event.
  kit->outcomes = {AdOutcome::Failed};
  OVManager::ShowReward([&paid] { ++paid; });
  ASSERT_TRUE(OVManager::rewardCallBack);
  // The host later closes the re-created video, watched to the end.
  kit->requests.clear();
  // Looks up the reward video under its current id and plays the event on the handlers registered
  // for it, so the new video must have been wired up like the first.
  game::ScriptedHostKit::Play(kit->ads.at(OVManager::ADReward).events, AdOutcome::Finished);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(kit->requests, (Requests{"load:video:r"}));
}

// Guards the retry rule: a banner that fails is replaced once, but a failure during that retry
// ends the chain with a warning.
TEST_F(QuickGameAdverts, ABannerThatFailsAgainAtOnceIsNotChasedRoundInCircles) {
  OVManager::Init();
  kit->requests.clear();
  // The call below uses two of these: the first show fails and causes the retry, then the retry's
  // show fails and stops. The third stays queued.
  kit->outcomes = {AdOutcome::Failed, AdOutcome::Failed, AdOutcome::Failed};
  engine::LogCapture log;
  OVManager::CreateBannerAD();
  EXPECT_EQ(kit->requests,
            (Requests{"create:banner:b", "show:banner:b", "destroy:banner:b", "create:banner:b", "show:banner:b"}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "OVManager: the banner could not be shown: no fill"));
  // A later failure, reported on its own, is tried again.
  kit->requests.clear();
  // This retry's show meets the third queued failure. The list still ends after one destroy,
  // create and show, so the limit applies again while the earlier stop has not blocked new
  // attempts.
  OVManager::onBannerErrorAction("timeout");
  EXPECT_EQ(kit->requests, (Requests{"destroy:banner:b", "create:banner:b", "show:banner:b"}));
}

}  // namespace
