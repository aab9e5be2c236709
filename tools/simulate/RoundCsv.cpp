#include "RoundCsv.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <sstream>
#include <string_view>

namespace sim {

namespace {

constexpr std::array<const char*, 8> kRoundColumns = {"document", "seed",    "mode", "mode_type",
                                                      "division", "seconds", "end",  "coins"};
constexpr std::array<const char*, 8> kFighterColumns = {"role",  "level",  "ai",    "team",
                                                        "place", "damage", "kills", "deaths"};
constexpr int kColumns = static_cast<int>(kRoundColumns.size() + kFighterColumns.size() * kMaxFighters);

std::string ColumnName(int column) {
  if (column < static_cast<int>(kRoundColumns.size())) return kRoundColumns[static_cast<size_t>(column)];
  const int f = column - static_cast<int>(kRoundColumns.size());
  const int seat = f / static_cast<int>(kFighterColumns.size());
  return "f" + std::to_string(seat) + "_" + kFighterColumns[static_cast<size_t>(f) % kFighterColumns.size()];
}

const char* DocumentName(StudyDocument d) { return d == StudyDocument::Candidate ? "candidate" : "baseline"; }

std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    const size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

// Reads one row; "" on success, else what was wrong, naming the column.
class RowReader {
 public:
  explicit RowReader(const std::vector<std::string_view>& fields) : fields_(fields) {}

  template <class T>
  std::string Number(int column, T& out) {
    std::string_view f = fields_[static_cast<size_t>(column)];
    auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), out);
    if (f.empty() || ec != std::errc() || end != f.data() + f.size())
      return "column " + ColumnName(column) + " holds \"" + std::string(f) + "\", not a number";
    return "";
  }
  bool Empty(int column) const { return fields_[static_cast<size_t>(column)].empty(); }
  std::string_view Text(int column) const { return fields_[static_cast<size_t>(column)]; }

 private:
  const std::vector<std::string_view>& fields_;
};

std::string ReadRow(const std::vector<std::string_view>& fields, SimulatedRound& round) {
  RowReader r(fields);
  const std::string_view doc = r.Text(0);
  if (doc == "candidate")
    round.document = StudyDocument::Candidate;
  else if (doc == "baseline")
    round.document = StudyDocument::Baseline;
  else
    return "column document holds \"" + std::string(doc) + "\", not candidate or baseline";
  std::string fault;
  if (!(fault = r.Number(1, round.seed)).empty() || !(fault = r.Number(2, round.mode)).empty() ||
      !(fault = r.Number(3, round.modeType)).empty() || !(fault = r.Number(4, round.division)).empty() ||
      !(fault = r.Number(5, round.seconds)).empty())
    return fault;
  if (!ParseRoundEnd(std::string(r.Text(6)), round.end))
    return "column end holds \"" + std::string(r.Text(6)) + "\", not a way a round ends";
  if (!(fault = r.Number(7, round.coins)).empty()) return fault;
  round.fighters.clear();
  for (int seat = 0; seat < kMaxFighters; ++seat) {
    const int first = static_cast<int>(kRoundColumns.size() + kFighterColumns.size() * static_cast<size_t>(seat));
    if (r.Empty(first)) {
      for (int c = first; c < kColumns; ++c)
        if (!r.Empty(c)) return "column " + ColumnName(c) + " is filled after an empty seat";
      break;
    }
    FighterOutcome f;
    int* values[] = {&f.role, &f.level, &f.aiLevel, &f.team, &f.place, &f.damage, &f.kills, &f.deaths};
    for (int i = 0; i < static_cast<int>(kFighterColumns.size()); ++i)
      if (!(fault = r.Number(first + i, *values[i])).empty()) return fault;
    if (f.place < 1 || f.place > kMaxFighters) return "column " + ColumnName(first + 4) + " is not a place of 1 to 6";
    round.fighters.push_back(f);
  }
  if (round.fighters.empty()) return "the round has no fighter";
  return "";
}

}  // namespace

const char* RoundEndName(RoundEnd end) {
  switch (end) {
    case RoundEnd::LastStanding:
      return "last-standing";
    case RoundEnd::PlayerFell:
      return "player-fell";
    case RoundEnd::Time:
      return "time";
    case RoundEnd::KillTarget:
      return "kill-target";
    case RoundEnd::Stalled:
      return "stalled";
  }
  return "?";
}

bool ParseRoundEnd(const std::string& name, RoundEnd& out) {
  for (RoundEnd e :
       {RoundEnd::LastStanding, RoundEnd::PlayerFell, RoundEnd::Time, RoundEnd::KillTarget, RoundEnd::Stalled})
    if (name == RoundEndName(e)) {
      out = e;
      return true;
    }
  return false;
}

std::string RoundCsvHeader() {
  std::string line;
  for (int c = 0; c < kColumns; ++c) line += (c ? "," : "") + ColumnName(c);
  return line + "\n";
}

std::string RoundCsvRow(const SimulatedRound& round) {
  std::ostringstream out;
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.2f", round.seconds);
  out << DocumentName(round.document) << ',' << round.seed << ',' << round.mode << ',' << round.modeType << ','
      << round.division << ',' << seconds << ',' << RoundEndName(round.end) << ',' << round.coins;
  for (int seat = 0; seat < kMaxFighters; ++seat) {
    if (static_cast<size_t>(seat) < round.fighters.size()) {
      const FighterOutcome& f = round.fighters[static_cast<size_t>(seat)];
      out << ',' << f.role << ',' << f.level << ',' << f.aiLevel << ',' << f.team << ',' << f.place << ',' << f.damage
          << ',' << f.kills << ',' << f.deaths;
    } else {
      out << ",,,,,,,,";
    }
  }
  out << '\n';
  return out.str();
}

bool ReadRoundCsv(const std::string& text, const std::string& fileName, std::vector<SimulatedRound>& out,
                  std::string& fault) {
  std::vector<SimulatedRound> rows;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  const std::string header = RoundCsvHeader();
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (lineNo == 1) {
      if (line + "\n" != header) {
        fault = fileName + " line 1: not a round table of this study (its header differs)";
        return false;
      }
      continue;
    }
    if (line.empty()) continue;
    const std::vector<std::string_view> fields = SplitFields(line);
    if (static_cast<int>(fields.size()) != kColumns) {
      fault = fileName + " line " + std::to_string(lineNo) + ": " + std::to_string(fields.size()) + " columns, not " +
              std::to_string(kColumns);
      return false;
    }
    SimulatedRound round;
    if (std::string why = ReadRow(fields, round); !why.empty()) {
      fault = fileName + " line " + std::to_string(lineNo) + ": " + why;
      return false;
    }
    rows.push_back(std::move(round));
  }
  if (lineNo == 0) {
    fault = fileName + " is empty: not a round table of this study";
    return false;
  }
  out.insert(out.end(), rows.begin(), rows.end());
  return true;
}

}  // namespace sim
