#include <gtest/gtest.h>
#include <httplib.h>
#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/Text.h"
#include "game/boot/BuildSettings.h"
#include "game/boot/COSDataManager.h"
#include "game/boot/Code4927.h"
#include "game/boot/FrameInit.h"
#include "game/boot/FrameLuaManager.h"
#include "game/boot/GameSceneManager.h"
#include "game/boot/LuaBehaviourHttp.h"
#include "game/boot/StartFailureNotice.h"
#include "game/platform/kits/ScriptedHostKit.h"
#include "tests/support/FaultServer.h"
#include "tests/support/TestApp.h"

namespace {

using game::ConfigValue;
using game::COSDataManager;
using game::FrameInit;
using game::FrameLuaManager;

std::string B64(const unsigned char* d, std::size_t n) {
  std::string out(sodium_base64_ENCODED_LEN(n, sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), d, n, sodium_base64_VARIANT_ORIGINAL);
  out.pop_back();
  return out;
}

// A publisher key pair made for the test.
struct Publisher {
  unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
  Publisher() {
    if (sodium_init() < 0) throw std::runtime_error("sodium");
    crypto_sign_keypair(pk, sk);
  }
  std::string PublicKey() const { return B64(pk, sizeof pk); }
  std::string Sign(const std::string& body) const {
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(body.data()), body.size(), sk);
    return B64(sig, sizeof sig);
  }
};

// The configuration server on loopback, in process: files by path, and the paths asked for.
class LoopbackServer {
 public:
  LoopbackServer() {
    server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      asked_.push_back(req.path);
      auto it = files_.find(req.path);
      if (it == files_.end()) {
        res.status = 404;
        return;
      }
      res.set_content(it->second, "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] {
      server_.listen_after_bind();
      listenEnded_ = true;
    });
  }
  ~LoopbackServer() {
    // stop() only takes effect once the accept loop has begun, a moment after the thread starts.
    while (!server_.is_running() && !listenEnded_) std::this_thread::yield();
    server_.stop();
    thread_.join();
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  void Put(const std::string& path, const std::string& body) {
    std::lock_guard lock(mutex_);
    files_[path] = body;
  }
  void Remove(const std::string& path) {
    std::lock_guard lock(mutex_);
    files_.erase(path);
  }
  // The paths asked for, sorted: the start asks for its files together, in no set order.
  std::vector<std::string> asked() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> sorted = asked_;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  std::atomic<bool> listenEnded_ = false;
  int port_ = 0;
  std::mutex mutex_;
  std::map<std::string, std::string> files_;
  std::vector<std::string> asked_;
};

// The bundled settings document, with sound levels of the test's own (two written as text).
engine::Json SettingsDocument() {
  std::ifstream in(std::string(ARENA_SOURCE_DIR) + "/server/Trap_Setting/Trap_Setting.json", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  engine::Json doc = engine::Json::parse(text.str());
  doc["SoundSetting"] = engine::Json::parse(R"({"BGMVolume": "0.5", "EFVolume": 0.25, "EFXTime": "0.1"})");
  return doc;
}

// The boot scene of a build on `host`; without `scripts` the loader is left to the host's own list.
std::string BootScene(const std::string& host, std::optional<std::string> scripts) {
  const std::string list = scripts ? R"(, "LoadLuaNames": [)" + *scripts + "]" : "";
  return R"({ "objects": [
  { "name": "Main", "components": [
      { "type": "FrameInit", "PlatformType": ")" +
         host + R"(" },
      { "type": "FrameLuaManager")" +
         list + R"( },
      { "type": "GameSceneManager" } ] },
  { "name": "COSDataManager", "components": [ { "type": "COSDataManager", "wxid": "wxT", "GameType": "Trap" } ] }
] })";
}

class BootChain : public ::testing::Test {
 protected:
  void SetUp() override {
    savedSteps_ = FrameInit::HostSteps();
    FrameInit::HostSteps() = {};
    FrameInit::HostSteps().startSound = savedSteps_.startSound;  // sound is no host's step
    FrameInit::HostSteps().setLoadingProgress = [this](int p) { progress_.push_back(p); };
    for (const char* folder : {"AD_ID/", "AD_ID_OV233/OPPO/", "AD_ID_OV233/VIVO/", "AD_ID_OV233/233/"})
      server_.Put(std::string("/") + folder + "wxT.json",
                  game::Code4927::Encode(R"({"Reward": "12", "Name": "arena"})"));
    server_.Put("/Trap_Setting/Trap.json", SettingsDocument().dump());
  }
  void TearDown() override {
    // The adapters' own steps, registered at start-up, are put back for later tests.
    FrameInit::HostSteps() = savedSteps_;
  }
  void PutScript(const std::string& folder, const std::string& name, const std::string& body, bool sign = true) {
    std::string path = "/FrameLuaCode/" + folder + "/" + name + ".lua.txt";
    server_.Put(path, body);
    if (sign) server_.Put(path + ".sig", publisher_.Sign(body));
  }
  // Boots `host` from `serverPath` until "Start" was asked for or the chain has stopped. An
  // empty list is given to the build, so it stays empty.
  void Boot(const std::string& host, std::optional<std::string> scripts, std::string serverPath = "") {
    game::BuildSettings settings;
    ASSERT_EQ(settings.Set("ServerPath", serverPath.empty() ? server_.base() : serverPath), "");
    ASSERT_EQ(settings.Set("ScriptPublicKey", publisher_.PublicKey()), "");
    if (scripts && scripts->empty()) {
      ASSERT_EQ(settings.Set("LoadLuaNames", ""), "");
    }
    game::BuildSettings::SetCurrent(settings);
    app_->AddAsset("Scenes/Boot.json", BootScene(host, scripts));
    app_->AddAsset("Scenes/FrameStart.json", startScene_);
    app().scenes().LoadSceneNow("Boot");
    auto& http = app().GetOrAddService<engine::HttpClient>();
    for (int i = 0; i < 300 && ActiveScene() != "FrameStart"; ++i) {
      app().Step();
      if (i == 0) downloadsAfterFirstFrame_ = http.activeCount();
      if (i > 0 && allInAtFrame_ < 0 && http.activeCount() == 0) allInAtFrame_ = app().time().frameCount();
      if (http.activeCount() == 0 && i > 5 && cosFinishedOrStopped()) break;
      http.WaitForNetwork(std::chrono::milliseconds(50));
    }
  }
  // The chain ended short of the menu: "Main" is gone, or the settings cannot serve.
  bool cosFinishedOrStopped() {
    COSDataManager* cos = COSDataManager::Instance();
    return !engine::GameObject::Find("Main") || (cos && !cos->TrapSettingFault.empty());
  }
  std::string ActiveScene() { return app().scenes().GetActiveScene()->name(); }

  LoopbackServer server_;
  Publisher publisher_;
  engine::Application& app() { return app_->app(); }
  std::unique_ptr<testing_support::TestApp> app_ = std::make_unique<testing_support::TestApp>();
  std::vector<int> progress_;
  std::size_t downloadsAfterFirstFrame_ = 0;
  // The frame after which no download of the start was left running.
  long long allInAtFrame_ = -1;
  game::HostBootSteps savedSteps_;
  std::string startScene_ = R"({ "objects": [ { "name": "StartPanel" } ] })";
};

TEST(Code4927, RestoresTokensAndPassesPlainText) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {game::Code4927::Encode(R"({"Reward": 1234567890, "Box": "xyz"})"), R"({"Reward": 1234567890, "Box": "xyz"})"},
      {R"({"plain": 1})", R"({"plain": 1})"},
      {"<~Ka only the start marker", "<~Ka only the start marker"},
      {"<~Ka~><~qA~>~>", "7e~>"},
  };
  for (const auto& c : cases) EXPECT_EQ(game::Code4927::scode(c.in), c.out) << c.in;
  EXPECT_EQ(game::Code4927::Encode("has <~ a marker"), "");
}

TEST(COSDataManagerValues, ConvertsByJsonType) {
  using L = ConfigValue::List;
  struct Case {
    const char* json;
    ConfigValue expected;
  };
  const Case cases[] = {
      {"[1, \"a\", true]", {L{{std::int32_t{1}}, {std::string("a")}, {true}}}},
      {"{\"a\": 1}", {}},
      {"null", {}},
      {"4294967296", {std::int64_t{4294967296}}},
      {"-2147483648", {std::int32_t{-2147483647 - 1}}},
      {"0.5", {0.5}},
      {"5e-324", {5e-324}},  // the least number there is: no range error on its way
      {"18446744073709551616", {18446744073709551616.0}},
      {"\"12\"", {std::string("12")}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(COSDataManager::CovertJsonData(engine::Json::parse(c.json)), c.expected) << c.json;
  EXPECT_EQ(ConfigValue{0.25}.ToText(), "0.25");
}

struct HostCase {
  const char* host;
  const char* scripts;  // the host's script folder, "" for none
  const char* adid;
  std::vector<int> progress;
};

class BootChainPerHost : public BootChain, public ::testing::WithParamInterface<HostCase> {};

TEST_P(BootChainPerHost, AsksItsOwnUrlsReportsItsProgressAndReachesTheMenu) {
  const HostCase& c = GetParam();
  std::string folder = c.scripts;
  if (!folder.empty()) PutScript(folder, "A", "return 1");
  // The reports reach the host kit only on OPPO; the adapter makes that choice.
  FrameInit::HostSteps().setLoadingProgress = [this, &c](int p) {
    if (std::string(c.host) == "OPPO") progress_.push_back(p);
  };
  engine::LogCapture log;
  Boot(c.host, "\"A\"");
  std::vector<std::string> expected;
  if (!folder.empty())
    expected = {"/FrameLuaCode/" + folder + "/A.lua.txt", "/FrameLuaCode/" + folder + "/A.lua.txt.sig"};
  expected.push_back(c.adid);
  expected.push_back("/Trap_Setting/Trap.json");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(server_.asked(), expected);
  EXPECT_EQ(progress_, c.progress);
  EXPECT_EQ(ActiveScene(), "FrameStart");
  EXPECT_TRUE(log.Contains("FrameInit : Finished"));
  EXPECT_EQ(FrameLuaManager::Instance()->GetLua("A") != nullptr, !folder.empty());
  EXPECT_EQ(COSDataManager::Instance()->GetADIDData("Reward").ToText(), "12");
  EXPECT_EQ(COSDataManager::Instance()->GetTrapDataSe("SoundSetting", "EFVolume").ToText(), "0.25");
  EXPECT_TRUE(COSDataManager::Instance()->GetTrapDataSe("SoundSetting", "None").IsNothing());
}

INSTANTIATE_TEST_SUITE_P(Hosts, BootChainPerHost,
                         ::testing::Values(HostCase{"Wechat", "Horizontal", "/AD_ID/wxT.json", {}},
                                           HostCase{"OPPO", "OV", "/AD_ID_OV233/OPPO/wxT.json", {0, 50, 100}},
                                           HostCase{"VIVO", "OV", "/AD_ID_OV233/VIVO/wxT.json", {}},
                                           HostCase{"233", "233", "/AD_ID_OV233/233/wxT.json", {}},
                                           HostCase{"QQ", "Horizontal", "/AD_ID/wxT.json", {}}),
                         [](const auto& info) { return std::string("Host") + info.param.host; });

class BootChainHostScripts : public BootChain, public ::testing::WithParamInterface<const char*> {};

TEST_P(BootChainHostScripts, WithNoListGivenEachHostAsksOnlyForTheScriptsOfItsFolder) {
  const std::string host = GetParam();
  const std::string folderUrl = FrameLuaManager::ScriptFolder(host, "/");
  const std::filesystem::path folder =
      std::filesystem::path(ARENA_SOURCE_DIR) / "server" / folderUrl.substr(1, folderUrl.size() - 2);
  std::set<std::string> shipped;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream body;
    body << in.rdbuf();
    const std::string file = entry.path().filename().string();
    PutScript(folder.filename().string(), file.substr(0, file.size() - std::string(".lua.txt").size()), body.str());
    shipped.insert(file);
  }
  Boot(host, std::nullopt);
  std::vector<std::string> expected, asked;
  for (const std::string& name : FrameLuaManager::HostScriptNames(host)) {
    EXPECT_TRUE(shipped.count(name + ".lua.txt")) << name << " is not in " << folder;
    expected.push_back(folderUrl + name + ".lua.txt");
    expected.push_back(folderUrl + name + ".lua.txt.sig");
    EXPECT_NE(FrameLuaManager::Instance()->GetLua(name), nullptr) << name;
  }
  for (const std::string& path : server_.asked())
    if (path.rfind("/FrameLuaCode/", 0) == 0) asked.push_back(path);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(asked, expected);
  EXPECT_EQ(ActiveScene(), "FrameStart");
}

INSTANTIATE_TEST_SUITE_P(Hosts, BootChainHostScripts, ::testing::Values("Wechat", "OPPO", "VIVO", "233", "QQ"));

TEST_F(BootChain, WeChatNamesItsAdvertIdsAfterTheApplicationIdItsHostReports) {
  FrameInit::HostSteps().wechatAppId = savedSteps_.wechatAppId;
  game::ScriptedHostKit::Install()->appId = "wxFromHost";
  server_.Put("/AD_ID/wxFromHost.json", R"({"Reward": "7"})");
  Boot("Wechat", "");
  EXPECT_EQ(COSDataManager::Instance()->wxid, "wxFromHost");
  EXPECT_EQ(server_.asked(), (std::vector<std::string>{"/AD_ID/wxFromHost.json", "/Trap_Setting/Trap.json"}));
  EXPECT_EQ(ActiveScene(), "FrameStart");
}

TEST_F(BootChain, OtherHostsKeepTheirBuildsApplicationId) {
  FrameInit::HostSteps().wechatAppId = savedSteps_.wechatAppId;
  game::ScriptedHostKit::Install()->appId = "wxFromHost";
  Boot("VIVO", "");
  EXPECT_EQ(COSDataManager::Instance()->wxid, "wxT");
}

TEST(DesktopHostAppId, IsTheBuildSetting) {
  game::BuildSettings settings;
  ASSERT_EQ(settings.Set("wxid", "wxGiven"), "");
  game::BuildSettings::SetCurrent(settings);
  EXPECT_EQ(game::CurrentHostKit().AppId(), "wxGiven");
}

TEST_F(BootChain, TamperedAndUnsignedScriptsNeverLoadWhileTheNextOneDoes) {
  PutScript("OV", "Tampered", "return 1");
  server_.Put("/FrameLuaCode/OV/Tampered.lua.txt", "os.exit(1)");
  PutScript("OV", "Unsigned", "return 2", false);
  PutScript("OV", "Good", game::Code4927::Encode("return 3"));
  engine::LogCapture log;
  Boot("OPPO", R"("Tampered", "Missing", "Unsigned", "Good")");
  FrameLuaManager* lua = FrameLuaManager::Instance();
  EXPECT_EQ(lua->GetLua("Tampered"), nullptr);
  EXPECT_EQ(lua->GetLua("Unsigned"), nullptr);
  EXPECT_EQ(lua->GetLua("Missing"), nullptr);
  ASSERT_NE(lua->GetLua("Good"), nullptr);
  EXPECT_EQ(*lua->GetLua("Good"), "return 3");
  EXPECT_TRUE(log.Contains("Script Tampered is not loaded: its signature does not verify"));
  EXPECT_TRUE(log.Contains("Script Unsigned is not loaded: its signature"));
  EXPECT_TRUE(log.Contains("/FrameLuaCode/OV/Missing.lua.txt"));
  EXPECT_EQ(ActiveScene(), "FrameStart");
}

TEST_F(BootChain, TheStartAsksForAllItsFilesAtOnceAndStillUsesThemInTheChainsOrder) {
  PutScript("OV", "A", "return 1");
  PutScript("OV", "B", "return 2");
  // What the chain holds when it reports each step: the documents that arrived long before
  // are used only once the scripts are done.
  std::vector<std::string> seen;
  FrameInit::HostSteps().setLoadingProgress = [&seen](int p) {
    const COSDataManager* cos = COSDataManager::Instance();
    const FrameLuaManager* lua = FrameLuaManager::Instance();
    seen.push_back(engine::Str(p, ": scripts ", lua->Scripts.size(), ", advert ids ", cos->ADIDJsonData ? "in" : "out",
                               ", settings ", cos->TrapSettingJsonData ? "in" : "out"));
  };
  Boot("OPPO", R"("A", "B")");
  EXPECT_EQ(downloadsAfterFirstFrame_, 6u) << "two scripts, their signatures and both documents, together";
  EXPECT_EQ(seen, (std::vector<std::string>{"0: scripts 0, advert ids out, settings out",
                                            "50: scripts 2, advert ids out, settings out",
                                            "100: scripts 2, advert ids in, settings in"}));
  EXPECT_EQ(ActiveScene(), "FrameStart");
}

TEST_F(BootChain, OnceTheLastFileIsInTheMenuComesWithinAFrame) {
  // Nine scripts and their signatures, as many as WeChat's: a frame each if taken in turn.
  std::string list;
  for (int i = 1; i <= 9; ++i) {
    PutScript("OV", engine::Str("S", i), "return 1");
    list += engine::Str(i > 1 ? ", " : "", "\"S", i, "\"");
  }
  Boot("OPPO", list);
  ASSERT_EQ(ActiveScene(), "FrameStart");
  ASSERT_EQ(FrameLuaManager::Instance()->Scripts.size(), 9u);
  ASSERT_GE(allInAtFrame_, 0);
  EXPECT_LE(app().time().frameCount() - allInAtFrame_, 1);
}

TEST_F(BootChain, AnEmptyScriptListReportsZeroAndFiftyInTheFirstFrame) {
  game::BuildSettings settings;
  settings.Set("ServerPath", server_.base());
  settings.Set("LoadLuaNames", "");
  game::BuildSettings::SetCurrent(settings);
  app_->AddAsset("Scenes/Boot.json", BootScene("OPPO", ""));
  app().scenes().LoadSceneNow("Boot");
  app().Step();
  EXPECT_EQ(progress_, (std::vector<int>{0, 50}));
}

TEST_F(BootChain, NoAdvertIdsEndsTheChainButTheSettingsStillCome) {
  server_.Remove("/AD_ID_OV233/233/wxT.json");
  Boot("233", "");
  EXPECT_EQ(engine::GameObject::Find("Main"), nullptr);
  EXPECT_NE(ActiveScene(), "FrameStart");
  EXPECT_EQ(COSDataManager::Instance()->GetTrapDataSe("SoundSetting", "BGMVolume").ToText(), "0.5");
}

// The notice the start ends on, or null.
engine::GameObject* StartFailureNotice() { return engine::GameObject::Find("Canvas/StartFailureNotice"); }

struct UnusableCase {
  const char* what;
  const char* host;
  // Changes the served document; null: the server does not have it.
  std::function<void(engine::Json&)> change;
  const char* fault;
};

class BootChainUnusableSettings : public BootChain, public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(BootChainUnusableSettings, EndTheStartOnANoticeBeforeTheMenuWithOneErrorNamingTheFault) {
  const UnusableCase& c = GetParam();
  if (c.change) {
    engine::Json doc = SettingsDocument();
    c.change(doc);
    server_.Put("/Trap_Setting/Trap.json", doc.is_string() ? doc.get<std::string>() : doc.dump());
  } else {
    server_.Remove("/Trap_Setting/Trap.json");
  }
  engine::LogCapture log;
  Boot(c.host, "");
  for (int i = 0; i < 5; ++i) app().Step();
  EXPECT_NE(ActiveScene(), "FrameStart") << "no menu that leads nowhere";
  const std::vector<std::string> errors = log.Messages(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u) << "one error";
  EXPECT_NE(errors[0].find(c.fault), std::string::npos) << errors[0];
  EXPECT_EQ(COSDataManager::Instance()->TrapSettingFault, errors[0]);
  ASSERT_NE(StartFailureNotice(), nullptr) << "the player is told";
  EXPECT_EQ(StartFailureNotice()->transform()->Find("txtMessage")->gameObject()->GetComponent<engine::Text>()->text,
            game::StartFailureNotice::kMessage);
  const std::string detail =
      StartFailureNotice()->transform()->Find("txtDetail")->gameObject()->GetComponent<engine::Text>()->text;
  EXPECT_NE(detail.find("Trap_Setting/Trap.json"), std::string::npos) << detail;
}

INSTANTIATE_TEST_SUITE_P(
    Documents, BootChainUnusableSettings,
    ::testing::Values(
        UnusableCase{"SkillNinetyNine", "OPPO",
                     [](engine::Json& d) { d["GameSetting"]["RoleSetting"][3]["SkillTypeIndexes"] = {99}; },
                     "Settings document Trap_Setting/Trap.json: GameSetting.RoleSetting[3].SkillTypeIndexes[0] names "
                     "skill 99, but GameSetting.SkillSetting holds 8 entries (0 to 7)"},
        UnusableCase{"TwoBillionFighters", "Wechat",
                     [](engine::Json& d) { d["GameSetting"]["ModeSetting"][1]["playerCount"] = 2000000000; },
                     "GameSetting.ModeSetting[1].playerCount is 2000000000, outside 2 to 6: a round holds the human "
                     "and one to five bots"},
        UnusableCase{"NoGameSetting", "233", [](engine::Json& d) { d.erase("GameSetting"); },
                     "Settings document Trap_Setting/Trap.json has no member \"GameSetting\""},
        UnusableCase{"NotJson", "VIVO", [](engine::Json& d) { d = "{\"SoundSetting\": "; },
                     "Settings document Trap_Setting/Trap.json is not JSON"},
        UnusableCase{"NotThereOnWeChat", "Wechat", nullptr, "Settings document Trap_Setting/Trap.json did not arrive"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(BootChain, ARefusedConnectionAtEveryDownloadIsLoggedAndStopsOnTheFirstScene) {
  const std::string closed = "http://127.0.0.1:1/";  // nothing listens there
  engine::LogCapture log;
  Boot("233", "\"A\"", closed);
  EXPECT_TRUE(log.Contains(closed + "FrameLuaCode/233/A.lua.txt"));
  EXPECT_TRUE(log.Contains(closed + "Trap_Setting/Trap.json"));
  EXPECT_EQ(FrameLuaManager::Instance(), nullptr);  // "Main" went with the advert ids
  EXPECT_NE(ActiveScene(), "FrameStart");
}

// Faults of the network and of the server, at each download of the start in turn: a script,
// the advert-id document, the settings document. Each failed download does what the start
// says of it (a script is skipped, no advert ids end the chain on the first scene, no settings
// end it on the notice that the game cannot start), and the start never waits past the
// client's bounds (1 s here).
struct FaultCase {
  const char* name;
  int status;  // an answer with this status, or 0 for the fault
  testing_support::FaultServer::Fault fault;
};

class BootFaults : public ::testing::TestWithParam<FaultCase> {
 protected:
  void SetUp() override {
    saved_ = FrameInit::HostSteps();
    FrameInit::HostSteps() = {};
    FrameInit::HostSteps().startSound = saved_.startSound;
  }
  void TearDown() override { FrameInit::HostSteps() = saved_; }

  // Boots OPPO with scripts A and B and both documents, `faulty` answered with the fault.
  void Boot(const std::string& faulty) {
    testing_support::FaultServer server;
    for (const char* name : {"A", "B"}) {
      const std::string path = std::string("/FrameLuaCode/OV/") + name + ".lua.txt", body = "return 1";
      server.Put(path, body);
      server.Put(path + ".sig", publisher_.Sign(body));
    }
    server.Put("/AD_ID_OV233/OPPO/wxT.json", game::Code4927::Encode(R"({"Reward": "12", "Name": "arena"})"));
    server.Put("/Trap_Setting/Trap.json", SettingsDocument().dump());
    const FaultCase& c = GetParam();
    if (c.status)
      server.PutStatus(faulty, c.status);
    else
      server.PutFault(faulty, c.fault);

    game::BuildSettings settings;
    ASSERT_EQ(settings.Set("ServerPath", server.base()), "");
    ASSERT_EQ(settings.Set("ScriptPublicKey", publisher_.PublicKey()), "");
    game::BuildSettings::SetCurrent(settings);
    app_ = std::make_unique<testing_support::TestApp>();
    app_->AddAsset("Scenes/Boot.json", BootScene("OPPO", R"("A", "B")"));
    app_->AddAsset("Scenes/FrameStart.json", R"({ "objects": [ { "name": "StartPanel" } ] })");
    auto& http = app().GetOrAddService<engine::HttpClient>();
    http.defaultLimits().connectTimeout = std::chrono::milliseconds(1000);
    http.defaultLimits().totalTimeout = std::chrono::milliseconds(1000);
    http.defaultLimits().maxBodyBytes = 64 * 1024;
    app().scenes().LoadSceneNow("Boot");
    // Every download ends within its bound; the frames only wait on the network meanwhile. The
    // chain is over at the menu, or once "Main" is gone and the settings have been tried.
    auto settingsTried = [&] {
      auto asked = server.asked();
      return std::find(asked.begin(), asked.end(), "/Trap_Setting/Trap.json") != asked.end() && http.activeCount() == 0;
    };
    for (int i = 0; i < 600 && !finished_; ++i) {
      app().Step();
      http.WaitForNetwork(std::chrono::milliseconds(50));
      finished_ = ActiveScene() == "FrameStart" || engine::GameObject::Find("Canvas/StartFailureNotice") ||
                  (!engine::GameObject::Find("Main") && settingsTried());
    }
    app().StepFrames(3);
    asked_ = server.asked();
  }
  std::string ActiveScene() { return app().scenes().GetActiveScene()->name(); }
  engine::Application& app() { return app_->app(); }

  std::unique_ptr<testing_support::TestApp> app_;
  Publisher publisher_;
  game::HostBootSteps saved_;
  bool finished_ = false;
  std::vector<std::string> asked_;
};

TEST_P(BootFaults, AFailedScriptIsSkippedAndTheNextOneLoads) {
  engine::LogCapture log;
  Boot("/FrameLuaCode/OV/A.lua.txt");
  ASSERT_TRUE(finished_) << "the start hung";
  EXPECT_EQ(ActiveScene(), "FrameStart");
  EXPECT_EQ(FrameLuaManager::Instance()->GetLua("A"), nullptr);
  EXPECT_NE(FrameLuaManager::Instance()->GetLua("B"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "/FrameLuaCode/OV/A.lua.txt"));
}

TEST_P(BootFaults, NoAdvertIdsEndTheChainOnTheFirstSceneAndTheSettingsStillCome) {
  Boot("/AD_ID_OV233/OPPO/wxT.json");
  EXPECT_EQ(engine::GameObject::Find("Main"), nullptr);
  EXPECT_NE(ActiveScene(), "FrameStart");
  EXPECT_EQ(COSDataManager::Instance()->GetTrapDataSe("SoundSetting", "BGMVolume").ToText(), "0.5");
  EXPECT_NE(std::find(asked_.begin(), asked_.end(), "/Trap_Setting/Trap.json"), asked_.end());
}

TEST_P(BootFaults, NoSettingsEndTheStartOnTheNoticeBeforeTheMenu) {
  engine::LogCapture log;
  Boot("/Trap_Setting/Trap.json");
  ASSERT_TRUE(finished_) << "the start hung";
  EXPECT_NE(ActiveScene(), "FrameStart");
  EXPECT_NE(StartFailureNotice(), nullptr);
  EXPECT_FALSE(COSDataManager::Instance()->HasTrapSetting());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "/Trap_Setting/Trap.json"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Settings document Trap_Setting/Trap.json did not arrive"));
}

using Fault = testing_support::FaultServer::Fault;
INSTANTIATE_TEST_SUITE_P(
    Faults, BootFaults,
    ::testing::Values(FaultCase{"NotFound", 404, Fault::Reset}, FaultCase{"ServerError", 500, Fault::Reset},
                      FaultCase{"Reset", 0, Fault::Reset}, FaultCase{"AnswerAfterTheClientsLimit", 0, Fault::NoAnswer},
                      FaultCase{"TruncatedBody", 0, Fault::Truncated}, FaultCase{"EndlessBody", 0, Fault::Endless},
                      FaultCase{"BodyOverTheCap", 0, Fault::Oversized}),
    [](const auto& info) { return std::string(info.param.name); });

// Hostile scripts, signed with the test's key so that they pass the integrity check, as the
// start panel's script of the menu: each is stopped (or its finalizer refused), and the game
// goes on running frames on the menu.
struct HostileScript {
  const char* name;
  const char* body;
  bool stopped;
};

class HostileScripts : public BootChain, public ::testing::WithParamInterface<HostileScript> {};

TEST_P(HostileScripts, EachIsStoppedAndTheGameGoesOn) {
  const HostileScript& h = GetParam();
  game::LuaBehaviourHttp::luaEnv().SetInstructionLimit(5'000'000);
  startScene_ = R"({ "objects": [ { "name": "StartPanel",
      "components": [ { "type": "UIStartPanel", "LuaName": "UIStartPanel" } ] } ] })";
  PutScript("OV", "UIStartPanel", game::Code4927::Encode(h.body));
  engine::LogCapture log;
  Boot("OPPO", R"("UIStartPanel")");
  ASSERT_EQ(ActiveScene(), "FrameStart");
  const long long before = app().time().frameCount();
  app().StepFrames(30);
  EXPECT_EQ(app().time().frameCount(), before + 30);
  EXPECT_EQ(ActiveScene(), "FrameStart");
  auto* panel = engine::GameObject::Find("StartPanel")->GetComponent<game::UIStartPanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->stopped(), h.stopped);
  EXPECT_EQ(log.Contains(engine::LogLevel::Error, "Script \"UIStartPanel\" on \"StartPanel\" is stopped for good"),
            h.stopped);
  if (!h.stopped) {
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "scripts may not set \"__gc\" finalizers"));
    EXPECT_GE(panel->environment().Get<long long>("ticks").value_or(0), 30);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, HostileScripts,
    ::testing::Values(
        HostileScript{"PcallAroundAnEndlessLoop",
                      "function loaded() while true do pcall(function() while true do end end) end end", true},
        HostileScript{"HandlerThatLoops",
                      "while true do xpcall(function() while true do end end, function() while true do end end) end",
                      true},
        HostileScript{"CoroutineUnderPcall",
                      "local co = coroutine.wrap(function() while true do end end) while true do pcall(co) end", true},
        HostileScript{"BacktrackingFind", "function update() string.find(string.rep('a', 30000), '.-.-.-.-.-b') end",
                      true},
        HostileScript{"UpdateSpendingItsWholeBudget",
                      "function update() local s = 0 for i = 1, 2e6 do s = s + i end end", true},
        HostileScript{"Finalizer",
                      "ticks = 0 function update() ticks = ticks + 1 end\n"
                      "setmetatable({}, {__gc = function() while true do end end})",
                      false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
