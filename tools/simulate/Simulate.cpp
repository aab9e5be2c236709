#include "Simulate.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "RoundCsv.h"
#include "StudyReport.h"
#include "StudyRunner.h"
#include "StudySummary.h"
#include "engine/log/Log.h"
#include "game/boot/SettingsValidation.h"
#include "game/data/IOManagerData.h"
#include "game/progression/IOToolDiv.h"

namespace sim {

const char* const kSimulateUsage =
    "usage: arena-config simulate DOC.json [options]      a balance study of a settings document\n"
    "       arena-config simulate --merge [--doc DOC.json] [--out DIR] FILES.csv...\n"
    "options:\n"
    "  --rounds N          rounds in all (default 2000)\n"
    "  --per-case K        K rounds of every case instead (a case: mode, role, level, division)\n"
    "  --seed S            the first round's seed; round i plays seed S + i (default 1)\n"
    "  --modes LIST        mode numbers to play, as 0,2 or 0-2 (default: every mode of the document)\n"
    "  --roles LIST        roles for the player's seat (default: every role)\n"
    "  --levels LIST       role levels for the player's seat (default: every level)\n"
    "  --divisions LIST    divisions 0 to 4 the player's seat plays in; the bots are drawn from it\n"
    "                      as the game draws them (default: all five)\n"
    "  --against OLD.json  play the same rounds with OLD.json too and report what changed\n"
    "  --jobs J            worker processes (default: every core)\n"
    "  --shard K/N         play only the K-th of N equal parts of the rounds and write its CSV\n"
    "  --out DIR           where the CSV, summary.txt and report.html go (default: simulation)\n"
    "  --assets DIR        the game's assets (default: those of this build)\n"
    "  --stall S           stop a round still going after S seconds of play beyond its mode's own\n"
    "                      time, and count it as stalled (default 600)\n";

namespace {

namespace fs = std::filesystem;

struct Options {
  std::string document, against, outDir = "simulation", assetsDir, namesDocument;
  StudyPlan plan;
  std::string modes, roles, levels, divisions;
  long long perCase = 0;
  bool roundsGiven = false;
  int jobs = 0;
  int shard = 1, shards = 1;
  bool merge = false;
  std::vector<std::string> files;
};

bool ReadWhole(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return static_cast<bool>(in) || in.eof();
}

template <class T>
bool ParseNumber(const std::string& text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// "0,2,4-6" as its numbers, each within [0, count); "" when it is fine, else the fault.
std::string ParseList(const std::string& option, const std::string& text, int count, std::vector<int>& out) {
  out.clear();
  std::stringstream ss(text);
  std::string part;
  while (std::getline(ss, part, ',')) {
    int a = 0, b = 0;
    const size_t dash = part.find('-');
    bool ok = dash == std::string::npos ? ParseNumber(part, a) && ParseNumber(part, b)
                                        : ParseNumber(part.substr(0, dash), a) && ParseNumber(part.substr(dash + 1), b);
    if (!ok || a > b) return option + " takes numbers and ranges such as 0,2 or 0-4, not \"" + text + "\"";
    if (a < 0 || b >= count)
      return option + " names " + std::to_string(a < 0 ? a : b) + ", but the document has " + std::to_string(count) +
             " (0 to " + std::to_string(count - 1) + ")";
    for (int v = a; v <= b; ++v)
      if (std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
  }
  if (out.empty()) return option + " names nothing";
  return "";
}

std::vector<int> Every(int count) {
  std::vector<int> all(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) all[static_cast<size_t>(i)] = i;
  return all;
}

// "" when the arguments are fine.
std::string ParseOptions(const std::vector<std::string>& args, Options& o) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--merge") {
      o.merge = true;
      continue;
    }
    if (a.rfind("--", 0) != 0) {
      if (o.merge)
        o.files.push_back(a);
      else if (o.document.empty())
        o.document = a;
      else
        return "takes one document; " + a + " is a second (use --against for a comparison)";
      continue;
    }
    if (i + 1 >= args.size()) return a + " needs a value";
    const std::string& v = args[++i];
    bool ok = true;
    if (a == "--rounds") {
      ok = ParseNumber(v, o.plan.rounds) && o.plan.rounds > 0;
      o.roundsGiven = true;
    } else if (a == "--per-case") {
      ok = ParseNumber(v, o.perCase) && o.perCase > 0;
    } else if (a == "--seed") {
      ok = ParseNumber(v, o.plan.firstSeed);
    } else if (a == "--modes") {
      o.modes = v;
    } else if (a == "--roles") {
      o.roles = v;
    } else if (a == "--levels") {
      o.levels = v;
    } else if (a == "--divisions") {
      o.divisions = v;
    } else if (a == "--against") {
      o.against = v;
    } else if (a == "--jobs") {
      ok = ParseNumber(v, o.jobs) && o.jobs > 0;
    } else if (a == "--shard") {
      const size_t slash = v.find('/');
      ok = slash != std::string::npos && ParseNumber(v.substr(0, slash), o.shard) &&
           ParseNumber(v.substr(slash + 1), o.shards) && o.shards > 0 && o.shard >= 1 && o.shard <= o.shards;
    } else if (a == "--out") {
      o.outDir = v;
    } else if (a == "--assets") {
      o.assetsDir = v;
    } else if (a == "--doc") {
      o.namesDocument = v;
    } else if (a == "--stall") {
      ok = ParseNumber(v, o.plan.stallSeconds) && o.plan.stallSeconds > 0;
    } else {
      return "unknown option " + a;
    }
    if (!ok) return a + " cannot take \"" + v + "\"";
  }
  if (o.merge && o.files.empty()) return "--merge needs the CSV files of the study's parts";
  if (!o.merge && o.document.empty()) return "needs the settings document to study";
  if (o.perCase > 0 && o.roundsGiven) return "takes --rounds or --per-case, not both";
  return "";
}

// A settings document as the game would take it: "" and its text and table when it passes the
// game's own checks, else their message.
std::string LoadDocument(const std::string& path, std::string& text, game::IODataSetting& table) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return path + " is not a file that can be read";
  if (fs::file_size(path, ec) > game::SettingsValidation::kMaxBytes)
    return "Settings document " + path + " is larger than the game's limit of " +
           std::to_string(game::SettingsValidation::kMaxBytes) + " bytes";
  if (!ReadWhole(path, text)) return "cannot read " + path;
  if (std::string fault = game::SettingsValidation::Game().Validate(text, path); !fault.empty()) return fault;
  try {
    table = game::IOManagerData::ParseSettingDocument(text, path);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

StudyLabels LabelsOf(const game::IODataSetting* table, const std::string& title) {
  StudyLabels labels;
  labels.title = title;
  for (int d = 0; d <= static_cast<int>(game::TypeDiv::王者); ++d)
    labels.divisions.push_back(game::IOToolDiv::TransDivTypeName(static_cast<game::TypeDiv>(d)));
  if (!table) return labels;
  for (const auto& role : table->GameSetting.RoleSetting) labels.roles.push_back(role.Name);
  const auto& modes = table->GameSetting.ModeSetting;
  for (size_t m = 0; m < modes.size(); ++m) {
    labels.modes.push_back(std::to_string(m) + " " + game::TypeGameModeName(modes[m].type));
  }
  return labels;
}

// Counts the rounds' error lines and keeps the first, so a study that ran into faults says so.
class ErrorTally : public engine::LogSink {
 public:
  void Write(const engine::LogEntry& e) override {
    if (e.level != engine::LogLevel::Error) return;
    if (count++ == 0) first = e.message;
  }
  long long count = 0;
  std::string first;
};

// A worker: plays rounds index, index + stride, ... below `end` and writes each row to `fd` as
// "R <index> <row>", ending with "D <errors> <first error>" or, on a fault, "E <index> <what>".
[[noreturn]] void RunWorker(int fd, const Options& o, const std::string& candidate, const std::string& baseline,
                            long long first, long long end, long long stride) {
  signal(SIGPIPE, SIG_DFL);
  engine::Log::SetConsoleEnabled(false);
  auto errors = std::make_shared<ErrorTally>();
  engine::Log::AddSink(errors);
  FILE* out = fdopen(fd, "w");
  char dirTemplate[] = "/tmp/arena-simulate-XXXXXX";
  const char* dir = mkdtemp(dirTemplate);
  int status = 0;
  long long index = first;
  try {
    if (!dir) throw std::runtime_error("cannot make a data folder under /tmp");
    StudyRunner runner(o.assetsDir, dir);
    // Each document's rounds in a pass of their own, so that one application serves them all.
    for (const auto& [document, which] :
         {std::pair{&candidate, StudyDocument::Candidate}, std::pair{&baseline, StudyDocument::Baseline}}) {
      if (document->empty()) continue;
      for (index = first; index < end; index += stride) {
        const std::string row =
            RoundCsvRow(runner.Play(*document, o.plan.CaseOf(index), o.plan.SeedOf(index), o.plan.stallSeconds, which));
        std::fprintf(out, "R %lld %s", index, row.c_str());
        std::fflush(out);
      }
    }
    std::fprintf(out, "D %lld %s\n", errors->count, errors->first.c_str());
  } catch (const std::exception& e) {
    std::string what = e.what();
    std::replace(what.begin(), what.end(), '\n', ' ');
    std::fprintf(out, "E %lld %s\n", index, what.c_str());
    status = 1;
  }
  std::fclose(out);
  if (dir) {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::_Exit(status);
}

class Progress {
 public:
  explicit Progress(long long total) : total_(total), start_(Clock::now()), terminal_(isatty(STDERR_FILENO)) {}
  void Update(long long done) {
    const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
    const double left = rate > 0 ? static_cast<double>(total_ - done) / rate : 0;
    if (terminal_) {
      const int width = 30, filled = static_cast<int>(width * done / std::max(total_, 1LL));
      std::fprintf(stderr, "\r[%s%s] %lld/%lld rounds, %.0f rounds/s, %.0f s left   ",
                   std::string(static_cast<size_t>(filled), '#').c_str(),
                   std::string(static_cast<size_t>(width - filled), '.').c_str(), done, total_, rate, left);
      if (done == total_) std::fprintf(stderr, "\n");
      return;
    }
    // Off a terminal, a line at every tenth.
    const long long tenth = 10 * done / std::max(total_, 1LL);
    if (tenth == lastTenth_ && done != total_) return;
    lastTenth_ = tenth;
    std::fprintf(stderr, "simulate: %lld/%lld rounds, %.0f rounds/s, %.0f s left\n", done, total_, rate, left);
  }

 private:
  using Clock = std::chrono::steady_clock;
  long long total_;
  Clock::time_point start_;
  bool terminal_;
  long long lastTenth_ = -1;
};

struct Worker {
  pid_t pid = -1;
  int fd = -1;
  std::string buffer;
  long long first = 0;  // its first round; it plays every jobs-th from there, once per document
  long long rows = 0;   // rows it has sent
  bool done = false;
};

// Plays the rounds [begin, end) of the plan in `jobs` workers; "" and the rows in round order,
// or what stopped the study.
std::string PlayRounds(const Options& o, const std::string& candidate, const std::string& baseline, long long begin,
                       long long end, std::map<long long, std::string>& rows) {
  const long long count = end - begin;
  const int jobs = static_cast<int>(std::min<long long>(o.jobs, std::max(count, 1LL)));
  std::vector<Worker> workers(static_cast<size_t>(jobs));
  std::cout.flush();
  std::cerr.flush();
  for (int k = 0; k < jobs; ++k) {
    int fds[2];
    if (pipe(fds) != 0) return "cannot make a pipe to a worker";
    const pid_t pid = fork();
    if (pid < 0) return "cannot start a worker process";
    if (pid == 0) {
      close(fds[0]);
      for (int j = 0; j < k; ++j) close(workers[static_cast<size_t>(j)].fd);
      RunWorker(fds[1], o, candidate, baseline, begin + k, end, jobs);
    }
    close(fds[1]);
    workers[static_cast<size_t>(k)] = {pid, fds[0], "", begin + k, 0, false};
  }
  Progress progress(count * (baseline.empty() ? 1 : 2));
  std::string fault;
  long long errors = 0;
  std::string firstError;
  long long played = 0;
  auto handleLine = [&](Worker& w, const std::string& line) {
    std::istringstream in(line);
    char kind = 0;
    long long index = 0;
    in >> kind >> index;
    std::string rest;
    std::getline(in, rest);
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    if (kind == 'R') {
      // A comparison sends two rows a round, the candidate's first.
      rows[index] += rest + "\n";
      ++w.rows;
      progress.Update(++played);
    } else if (kind == 'D') {
      errors += index;
      if (firstError.empty()) firstError = rest;
      w.done = true;
    } else if (kind == 'E' && fault.empty()) {
      fault = "round " + std::to_string(index) + " (seed " + std::to_string(o.plan.SeedOf(index)) + "): " + rest;
    }
  };
  // What a worker that stopped was playing: the round after the last row it sent, in the pass
  // of that row's document.
  auto WhereItStopped = [&](const Worker& w) {
    const long long perPass = (end - w.first + jobs - 1) / jobs;
    if (w.rows >= perPass * (baseline.empty() ? 1 : 2)) return std::string(" after its last round");
    const long long round = w.first + (w.rows % perPass) * jobs;
    return " while playing round " + std::to_string(round) + " (seed " + std::to_string(o.plan.SeedOf(round)) + ")";
  };
  size_t open = workers.size();
  while (open > 0 && fault.empty()) {
    std::vector<pollfd> fds;
    for (const Worker& w : workers)
      if (w.fd >= 0) fds.push_back({w.fd, POLLIN, 0});
    if (poll(fds.data(), fds.size(), -1) < 0) continue;
    for (const pollfd& p : fds) {
      if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Worker& w = *std::find_if(workers.begin(), workers.end(), [&](const Worker& x) { return x.fd == p.fd; });
      char chunk[65536];
      const ssize_t got = read(w.fd, chunk, sizeof chunk);
      if (got > 0) {
        w.buffer.append(chunk, static_cast<size_t>(got));
        size_t nl;
        while ((nl = w.buffer.find('\n')) != std::string::npos) {
          std::string line = w.buffer.substr(0, nl);
          w.buffer.erase(0, nl + 1);
          handleLine(w, line);
        }
        continue;
      }
      close(w.fd);
      w.fd = -1;
      --open;
      int status = 0;
      waitpid(w.pid, &status, 0);
      w.pid = -1;
      if (!w.done && fault.empty())
        fault = "a worker stopped" +
                (WIFSIGNALED(status) ? " by signal " + std::to_string(WTERMSIG(status))
                                     : " with status " + std::to_string(WEXITSTATUS(status))) +
                WhereItStopped(w);
    }
  }
  for (Worker& w : workers) {
    if (w.pid > 0) {
      kill(w.pid, SIGTERM);
      waitpid(w.pid, nullptr, 0);
    }
    if (w.fd >= 0) close(w.fd);
  }
  if (!fault.empty()) return fault;
  if (errors > 0)
    std::cerr << "simulate: the rounds logged " << errors << " error" << (errors == 1 ? "" : "s")
              << "; the first: " << firstError << "\n";
  return "";
}

bool WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

// Writes the summary and the report of `rounds` into the output folder and prints the summary.
int Report(const Options& o, const StudyLabels& labels, const std::vector<SimulatedRound>& rounds) {
  const StudySummary candidate = Summarise(rounds, StudyDocument::Candidate);
  const bool compared = std::any_of(rounds.begin(), rounds.end(),
                                    [](const SimulatedRound& r) { return r.document == StudyDocument::Baseline; });
  const StudySummary baseline = compared ? Summarise(rounds, StudyDocument::Baseline) : StudySummary{};
  const std::string text = StudySummaryText(labels, candidate, compared ? &baseline : nullptr);
  const fs::path dir(o.outDir);
  if (!WriteText(dir / "summary.txt", text) ||
      !WriteText(dir / "report.html", StudyReportHtml(labels, candidate, compared ? &baseline : nullptr))) {
    std::cerr << "arena-config simulate: cannot write into " << o.outDir << "\n";
    return 1;
  }
  std::cout << text << "\nwrote " << (dir / "summary.txt").string() << " and " << (dir / "report.html").string()
            << "\n";
  return 0;
}

int Merge(const Options& o) {
  game::IODataSetting table;
  std::string text;
  if (!o.namesDocument.empty())
    if (std::string fault = LoadDocument(o.namesDocument, text, table); !fault.empty()) {
      std::cerr << "arena-config simulate: " << fault << "\n";
      return 1;
    }
  std::vector<SimulatedRound> rounds;
  for (const std::string& file : o.files) {
    std::string csv, fault;
    if (!ReadWhole(file, csv)) {
      std::cerr << "arena-config simulate: cannot read " << file << "\n";
      return 1;
    }
    if (!ReadRoundCsv(csv, file, rounds, fault)) {
      std::cerr << "arena-config simulate: " << fault << "\n";
      return 1;
    }
  }
  // A part given twice would count its rounds twice.
  std::stable_sort(rounds.begin(), rounds.end(), [](const SimulatedRound& a, const SimulatedRound& b) {
    return a.seed != b.seed ? a.seed < b.seed : a.document < b.document;
  });
  for (size_t i = 1; i < rounds.size(); ++i)
    if (rounds[i].seed == rounds[i - 1].seed && rounds[i].document == rounds[i - 1].document) {
      std::cerr << "arena-config simulate: seed " << rounds[i].seed
                << " is in the parts twice; each part may be merged once\n";
      return 1;
    }
  std::error_code ec;
  fs::create_directories(o.outDir, ec);
  std::string csv = RoundCsvHeader();
  for (const SimulatedRound& r : rounds) csv += RoundCsvRow(r);
  if (!WriteText(fs::path(o.outDir) / "rounds.csv", csv)) {
    std::cerr << "arena-config simulate: cannot write into " << o.outDir << "\n";
    return 1;
  }
  return Report(
      o,
      LabelsOf(o.namesDocument.empty() ? nullptr : &table, o.namesDocument.empty() ? "merged study" : o.namesDocument),
      rounds);
}

}  // namespace

int Simulate(const std::vector<std::string>& args, const std::string& defaultAssetsDir) {
  Options o;
  if (std::string fault = ParseOptions(args, o); !fault.empty()) {
    std::cerr << "arena-config simulate: " << fault << "\n" << kSimulateUsage;
    return 2;
  }
  if (o.merge) return Merge(o);
  if (o.assetsDir.empty()) o.assetsDir = defaultAssetsDir;
  if (o.jobs == 0) o.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

  // Both documents are checked as the game checks them before any round is played.
  std::string candidate, baseline;
  game::IODataSetting table, baseTable;
  if (std::string fault = LoadDocument(o.document, candidate, table); !fault.empty()) {
    std::cerr << "arena-config simulate: " << fault << "\n";
    return 1;
  }
  if (!o.against.empty())
    if (std::string fault = LoadDocument(o.against, baseline, baseTable); !fault.empty()) {
      std::cerr << "arena-config simulate: " << fault << "\n";
      return 1;
    }
  // What may vary is what both documents hold.
  auto fewest = [&](auto count) { return o.against.empty() ? count(table) : std::min(count(table), count(baseTable)); };
  const int modes =
      fewest([](const game::IODataSetting& t) { return static_cast<int>(t.GameSetting.ModeSetting.size()); });
  const int roles =
      fewest([](const game::IODataSetting& t) { return static_cast<int>(t.GameSetting.RoleSetting.size()); });
  const int levels = fewest([](const game::IODataSetting& t) { return t.GameSetting.RoleMaxLevelSetting; });
  const int divisions = static_cast<int>(game::TypeDiv::王者) + 1;
  StudyPlan& plan = o.plan;
  for (auto [option, text, count, list] :
       {std::tuple{"--modes", &o.modes, modes, &plan.modes}, std::tuple{"--roles", &o.roles, roles, &plan.roles},
        std::tuple{"--levels", &o.levels, levels, &plan.levels},
        std::tuple{"--divisions", &o.divisions, divisions, &plan.divisions}}) {
    if (text->empty()) {
      *list = Every(count);
      if (list->empty()) {
        std::cerr << "arena-config simulate: the document has nothing to play for " << option << "\n";
        return 1;
      }
    } else if (std::string fault = ParseList(option, *text, count, *list); !fault.empty()) {
      std::cerr << "arena-config simulate: " << fault << "\n";
      return 2;
    }
  }
  if (o.perCase > 0) plan.rounds = o.perCase * static_cast<long long>(plan.Cases().size());

  const long long begin = plan.rounds * (o.shard - 1) / o.shards, end = plan.rounds * o.shard / o.shards;
  std::error_code ec;
  fs::create_directories(o.outDir, ec);
  if (ec) {
    std::cerr << "arena-config simulate: cannot make the folder " << o.outDir << ": " << ec.message() << "\n";
    return 1;
  }
  std::cerr << "simulate: " << end - begin << " rounds" << (o.against.empty() ? "" : " with each document")
            << " (seeds " << plan.SeedOf(begin) << " to " << plan.SeedOf(end - 1) << ") in " << o.jobs << " worker"
            << (o.jobs == 1 ? "" : "s") << "\n";
  std::map<long long, std::string> rows;
  if (std::string fault = PlayRounds(o, candidate, baseline, begin, end, rows); !fault.empty()) {
    std::cerr << "arena-config simulate: " << fault << "\n";
    return 1;
  }
  std::string csv = RoundCsvHeader();
  for (const auto& [index, row] : rows) csv += row;
  const std::string csvName =
      o.shards > 1 ? "rounds-" + std::to_string(o.shard) + "-of-" + std::to_string(o.shards) + ".csv" : "rounds.csv";
  const fs::path csvPath = fs::path(o.outDir) / csvName;
  if (!WriteText(csvPath, csv)) {
    std::cerr << "arena-config simulate: cannot write " << csvPath.string() << "\n";
    return 1;
  }
  std::cerr << "simulate: wrote " << csvPath.string() << "\n";
  if (o.shards > 1) return 0;
  std::vector<SimulatedRound> rounds;
  std::string fault;
  if (!ReadRoundCsv(csv, csvPath.string(), rounds, fault)) {
    std::cerr << "arena-config simulate: " << fault << "\n";
    return 1;
  }
  const std::string title = fs::path(o.document).filename().string() +
                            (o.against.empty() ? "" : " against " + fs::path(o.against).filename().string());
  return Report(o, LabelsOf(&table, title), rounds);
}

}  // namespace sim
