#include "StudyReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace sim {

namespace {

// The menu's colours: the navy stage, its lighter panels, and the mode cards' orange, blue,
// red and green, with the coin's gold.
constexpr const char* kStage = "#1b2540";
constexpr const char* kPanel = "#26335a";
constexpr const char* kRule = "#3b4a78";
constexpr const char* kText = "#f0f3fa";
constexpr const char* kDim = "#a9b4d0";
constexpr const char* kOrange = "#f0a030";
constexpr const char* kBlue = "#4a86e0";
constexpr const char* kRed = "#e0554a";
constexpr const char* kGreen = "#3fbf60";
constexpr const char* kGold = "#f5c542";
constexpr const char* kLevelColours[] = {"#4a86e0", "#3fbf60", "#f5c542", "#f0a030", "#e0554a", "#b070e0"};

std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// `s` padded with spaces to `columns` on a terminal, where a Chinese character takes two.
std::string PadRight(const std::string& s, int columns) {
  int width = 0;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int bytes = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    width += bytes >= 3 ? 2 : 1;
    i += static_cast<size_t>(bytes);
  }
  return s + std::string(static_cast<size_t>(std::max(1, columns - width)), ' ');
}

std::string Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}
std::string Percent(double v) { return Fixed(100 * v, 1) + " %"; }
std::string SignedPercent(double v) { return (v >= 0 ? "+" : "") + Fixed(100 * v, 1); }
std::string Signed(double v, int decimals) { return (v >= 0 ? "+" : "") + Fixed(v, decimals); }

std::string WithInterval(const Estimate& e, int decimals) {
  if (e.n < 2) return Fixed(e.value, decimals);
  return Fixed(e.value, decimals) + " <span class=ci>[" + Fixed(e.low, decimals) + ", " + Fixed(e.high, decimals) +
         "]</span>";
}
std::string PercentWithInterval(const Estimate& e) {
  if (e.n < 1) return "–";
  return Percent(e.value) + " <span class=ci>[" + Fixed(100 * e.low, 1) + ", " + Fixed(100 * e.high, 1) + "]</span>";
}

// A tick step of 1, 2 or 5 times a power of ten that cuts [0, top] into about five parts.
double NiceStep(double top) {
  if (top <= 0) return 1;
  const double raw = top / 5, power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0})
    if (raw <= m * power) return m * power;
  return 10 * power;
}

struct Bar {
  Estimate value;
  const char* colour;
};
struct BarGroup {
  std::string label;
  std::vector<Bar> bars;
};
struct Mark {
  double at;
  std::string label;
};

// A horizontal bar chart: a row a group, a bar a figure, each with its interval as a whisker.
// Bars may be negative (changes); the axis then spans both sides of zero.
std::string BarChart(const std::string& title, const std::string& unit, const std::vector<BarGroup>& groups,
                     const std::vector<Mark>& marks, bool percent, const std::vector<std::string>& legend = {}) {
  double lo = 0, hi = 0;
  for (const BarGroup& g : groups)
    for (const Bar& b : g.bars) {
      lo = std::min({lo, b.value.value, b.value.low});
      hi = std::max({hi, b.value.value, b.value.high});
    }
  for (const Mark& m : marks) hi = std::max(hi, m.at);
  if (hi - lo <= 0) hi = lo + 1;
  const double step = NiceStep(hi - lo);
  lo = std::floor(lo / step) * step;
  hi = std::ceil(hi / step) * step;

  const int labelWidth = 170, plotWidth = 460, valueWidth = 110, barHeight = 14, gap = 4, groupGap = 12, top = 44;
  int height = top;
  for (const BarGroup& g : groups) height += static_cast<int>(g.bars.size()) * (barHeight + gap) + groupGap;
  const int plotBottom = height;
  height += 36 + (legend.empty() ? 0 : 22);
  const int width = labelWidth + plotWidth + valueWidth;
  auto x = [&](double v) { return labelWidth + (v - lo) / (hi - lo) * plotWidth; };
  auto text = [&](double v) { return percent ? Fixed(100 * v, 1) : Fixed(v, std::fabs(v) < 10 ? 2 : 0); };

  std::ostringstream svg;
  svg << "<svg xmlns='http://www.w3.org/2000/svg' role='img' width='" << width << "' height='" << height
      << "' viewBox='0 0 " << width << ' ' << height << "'>\n";
  svg << "<title>" << Escape(title) << "</title>\n";
  svg << "<rect width='100%' height='100%' rx='10' fill='" << kPanel << "'/>\n";
  svg << "<text x='16' y='26' class='ct'>" << Escape(title) << "</text>\n";
  for (double t = lo; t <= hi + step / 2; t += step) {
    const double tx = x(t);
    svg << "<line x1='" << tx << "' y1='" << top - 6 << "' x2='" << tx << "' y2='" << plotBottom << "' stroke='"
        << kRule << "'/>\n";
    svg << "<text x='" << tx << "' y='" << plotBottom + 16 << "' class='tick'>" << text(t) << "</text>\n";
  }
  svg << "<text x='" << labelWidth + plotWidth / 2 << "' y='" << plotBottom + 32 << "' class='tick'>" << Escape(unit)
      << "</text>\n";
  int y = top;
  for (const BarGroup& g : groups) {
    const int groupHeight = static_cast<int>(g.bars.size()) * (barHeight + gap) - gap;
    svg << "<text x='" << labelWidth - 10 << "' y='" << y + groupHeight / 2 + 5 << "' class='rl'>" << Escape(g.label)
        << "</text>\n";
    for (const Bar& b : g.bars) {
      const double x0 = x(std::min(0.0, b.value.value)), x1 = x(std::max(0.0, b.value.value));
      svg << "<rect x='" << x0 << "' y='" << y << "' width='" << std::max(1.0, x1 - x0) << "' height='" << barHeight
          << "' rx='3' fill='" << b.colour << "'/>\n";
      if (b.value.n >= 2 && b.value.high > b.value.low) {
        const double cy = y + barHeight / 2.0;
        svg << "<path d='M" << x(b.value.low) << ' ' << cy << "H" << x(b.value.high) << "M" << x(b.value.low) << ' '
            << cy - 5 << "v10M" << x(b.value.high) << ' ' << cy - 5 << "v10' stroke='" << kText
            << "' stroke-width='1.5' fill='none'/>\n";
      }
      svg << "<text x='" << labelWidth + plotWidth + 8 << "' y='" << y + barHeight - 2 << "' class='val'>"
          << text(b.value.value) << "</text>\n";
      y += barHeight + gap;
    }
    y += groupGap;
  }
  for (const Mark& m : marks) {
    svg << "<line x1='" << x(m.at) << "' y1='" << top - 10 << "' x2='" << x(m.at) << "' y2='" << plotBottom
        << "' stroke='" << kGold << "' stroke-dasharray='5 4' stroke-width='1.5'/>\n";
    svg << "<text x='" << x(m.at) + 4 << "' y='" << top - 12 << "' class='mk'>" << Escape(m.label) << "</text>\n";
  }
  if (!legend.empty()) {
    double lx = labelWidth;
    const int ly = plotBottom + 46;
    for (size_t i = 0; i < legend.size(); ++i) {
      svg << "<rect x='" << lx << "' y='" << ly - 10 << "' width='12' height='12' rx='2' fill='"
          << kLevelColours[i % std::size(kLevelColours)] << "'/><text x='" << lx + 16 << "' y='" << ly
          << "' class='lg'>" << Escape(legend[i]) << "</text>\n";
      lx += 86;
    }
  }
  svg << "</svg>\n";
  return svg.str();
}

// Roles whose win rate's whole interval lies above 1.5 times the mean: too strong to be chance.
std::vector<int> Overpowered(const StudySummary& s) {
  std::vector<int> roles;
  for (const auto& [role, f] : s.byRole)
    if (f.winRate.n >= 2 && f.winRate.low > 1.5 * s.meanWinRate) roles.push_back(role);
  return roles;
}

// What a rise of a figure means: a stronger role (win rate, damage, kills), a weaker one (place),
// or neither (round length).
enum class Rise { Stronger, Weaker, Neither };

// A change beyond chance is marked, green when it makes the role stronger and red when weaker.
std::string ChangeCell(const Change& c, double scale, int decimals, Rise rise = Rise::Stronger) {
  std::string cell = Signed(scale * c.delta.value, decimals);
  if (c.delta.n >= 2)
    cell += " <span class=ci>[" + Signed(scale * c.delta.low, decimals) + ", " +
            Signed(scale * c.delta.high, decimals) + "]</span>";
  if (!c.significant) return "<td>" + cell + "</td>";
  if (rise == Rise::Neither) return "<td class=sig>" + cell + " ●</td>";
  const bool stronger = (c.delta.value > 0) == (rise == Rise::Stronger);
  return "<td class='sig " + std::string(stronger ? "up" : "down") + "'>" + cell + " ●</td>";
}

std::string ComparisonRows(const std::string& label, const FighterFigures& cand, const FighterFigures& base) {
  const FigureChanges c = Compare(cand, base);
  return "<tr><th>" + Escape(label) + "</th><td>" + Percent(base.winRate.value) + " → " + Percent(cand.winRate.value) +
         "</td>" + ChangeCell(c.winRate, 100, 1) + ChangeCell(c.place, 1, 2, Rise::Weaker) +
         ChangeCell(c.damagePerMinute, 1, 0) + ChangeCell(c.killsPerMinute, 1, 2) + "</tr>\n";
}

const char* kComparisonHead =
    "<tr><th></th><th>win rate, baseline → candidate</th><th>win rate change (points)</th><th>mean place "
    "change</th><th>damage a minute change</th><th>kills a minute change</th></tr>\n";

}  // namespace

std::string StudyLabels::Role(int i) const {
  return i >= 0 && static_cast<size_t>(i) < roles.size() ? roles[static_cast<size_t>(i)] : "role " + std::to_string(i);
}
std::string StudyLabels::Mode(int i) const {
  return i >= 0 && static_cast<size_t>(i) < modes.size() ? modes[static_cast<size_t>(i)] : "mode " + std::to_string(i);
}
std::string StudyLabels::Division(int i) const {
  return i >= 0 && static_cast<size_t>(i) < divisions.size() ? divisions[static_cast<size_t>(i)]
                                                             : "division " + std::to_string(i);
}

std::string StudyReportHtml(const StudyLabels& labels, const StudySummary& s, const StudySummary* base) {
  std::ostringstream h;
  h << "<!DOCTYPE html>\n<html lang='en'><head><meta charset='utf-8'>\n<title>Balance study: " << Escape(labels.title)
    << "</title>\n<style>\n"
    << "body{background:" << kStage << ";color:" << kText
    << ";font-family:'WenQuanYi Micro Hei','Noto Sans CJK SC',sans-serif;margin:24px 32px;max-width:1000px}\n"
    << "h1{font-size:26px;margin:0 0 4px}h2{font-size:20px;margin:32px 0 10px;color:" << kOrange << "}\n"
    << "p{color:" << kDim << ";line-height:1.5}\n"
    << "table{border-collapse:collapse;background:" << kPanel << ";border-radius:8px;margin:8px 0 16px}\n"
    << "th,td{padding:6px 12px;text-align:right;border-bottom:1px solid " << kRule << ";font-size:14px}\n"
    << "th{color:" << kDim << ";font-weight:normal}tr th:first-child{text-align:left;color:" << kText << "}\n"
    << ".ci{color:" << kDim << ";font-size:12px}.sig{font-weight:bold}.up{color:" << kGreen << "}.down{color:" << kRed
    << "}\n"
    << ".warn{color:" << kRed << ";font-weight:bold}\n"
    << "svg{margin:8px 0 16px;display:block}svg text{fill:" << kText << ";font-size:13px;font-family:inherit}\n"
    << "svg .ct{font-size:16px;font-weight:bold}svg .tick{fill:" << kDim
    << ";font-size:12px;text-anchor:middle}svg .rl{text-anchor:end}\n"
    << "svg .val{font-size:12px}svg .lg{fill:" << kDim << ";font-size:12px}svg .mk{fill:" << kGold
    << ";font-size:12px}\n"
    << "</style></head><body>\n";
  h << "<h1>Balance study: " << Escape(labels.title) << "</h1>\n";
  h << "<p>" << s.rounds << " rounds, every fighter on the bot brain. A fighter wins a round when it finishes first; "
    << "with every role as strong as the others each would win " << Percent(s.meanWinRate)
    << " of its rounds. Bracketed figures and whiskers are 95 % confidence intervals.</p>\n";
  const std::vector<int> strong = Overpowered(s);
  for (int role : strong)
    h << "<p class=warn>" << Escape(labels.Role(role)) << " wins " << Percent(s.byRole.at(role).winRate.value)
      << " of its rounds, above 1.5 times the mean (" << Percent(1.5 * s.meanWinRate) << ") beyond chance.</p>\n";

  // Win rate per role.
  std::vector<BarGroup> winGroups;
  for (const auto& [role, f] : s.byRole) winGroups.push_back({labels.Role(role), {{f.winRate, kOrange}}});
  h << "<h2>Roles</h2>\n"
    << BarChart("Win rate per role", "share of rounds won (%)", winGroups,
                {{s.meanWinRate, "mean"}, {1.5 * s.meanWinRate, "1.5 × mean"}}, true);
  h << "<table><tr><th>role</th><th>fighters</th><th>win rate</th><th>mean place</th><th>damage a minute</th>"
       "<th>kills a minute</th></tr>\n";
  for (const auto& [role, f] : s.byRole)
    h << "<tr><th>" << Escape(labels.Role(role)) << "</th><td>" << f.winRate.n << "</td><td>"
      << PercentWithInterval(f.winRate) << "</td><td>" << WithInterval(f.place, 2) << "</td><td>"
      << WithInterval(f.damagePerMinute, 0) << "</td><td>" << WithInterval(f.killsPerMinute, 2) << "</td></tr>\n";
  h << "</table>\n";

  // Damage a minute per role and level.
  int levels = 0;
  for (const auto& [key, f] : s.byRoleLevel) levels = std::max(levels, key.second + 1);
  std::vector<BarGroup> damageGroups;
  for (const auto& [role, f] : s.byRole) {
    BarGroup g{labels.Role(role), {}};
    for (int level = 0; level < levels; ++level) {
      auto it = s.byRoleLevel.find({role, level});
      g.bars.push_back({it != s.byRoleLevel.end() ? it->second.damagePerMinute : Estimate{},
                        kLevelColours[static_cast<size_t>(level) % std::size(kLevelColours)]});
    }
    damageGroups.push_back(std::move(g));
  }
  std::vector<std::string> levelLegend;
  for (int level = 0; level < levels; ++level) levelLegend.push_back("level " + std::to_string(level));
  h << BarChart("Damage a minute per role and level", "damage dealt a minute of play", damageGroups, {}, false,
                levelLegend);

  // Modes.
  std::vector<BarGroup> modeGroups;
  for (const auto& [mode, m] : s.byMode) modeGroups.push_back({labels.Mode(mode), {{m.seconds, kBlue}}});
  h << "<h2>Modes</h2>\n" << BarChart("Round length per mode", "seconds", modeGroups, {}, false);
  h << "<table><tr><th>mode</th><th>rounds</th><th>length (s)</th><th>how rounds ended</th></tr>\n";
  for (const auto& [mode, m] : s.byMode) {
    std::string ends;
    for (const auto& [end, count] : m.ends)
      ends += (ends.empty() ? "" : ", ") + std::string(RoundEndName(end)) + " " + std::to_string(count);
    h << "<tr><th>" << Escape(labels.Mode(mode)) << "</th><td>" << m.seconds.n << "</td><td>"
      << WithInterval(m.seconds, 1) << "</td><td>" << ends << "</td></tr>\n";
  }
  h << "</table>\n";

  // The economy.
  std::vector<BarGroup> coinGroups;
  for (const auto& [div, d] : s.byDivision) coinGroups.push_back({labels.Division(div), {{d.coinsPerMinute, kGold}}});
  h << "<h2>Coins</h2>\n<p>What the player's seat is paid for its place, by the division it plays in.</p>\n"
    << BarChart("Coins a minute by division", "coins a minute of play", coinGroups, {}, false);
  h << "<table><tr><th>division</th><th>rounds</th><th>coins a round</th><th>coins a minute</th></tr>\n";
  for (const auto& [div, d] : s.byDivision)
    h << "<tr><th>" << Escape(labels.Division(div)) << "</th><td>" << d.coinsPerRound.n << "</td><td>"
      << WithInterval(d.coinsPerRound, 0) << "</td><td>" << WithInterval(d.coinsPerMinute, 0) << "</td></tr>\n";
  h << "</table>\n";

  if (base) {
    h << "<h2>Against the baseline</h2>\n<p>The same seeds played with the baseline document (" << base->rounds
      << " rounds). A change marked ● lies beyond chance: its interval leaves out zero.</p>\n";
    std::vector<BarGroup> changeGroups;
    for (const auto& [role, f] : s.byRole) {
      auto it = base->byRole.find(role);
      if (it == base->byRole.end()) continue;
      const Change c = Compare(f.winRate, it->second.winRate);
      changeGroups.push_back(
          {labels.Role(role), {{c.delta, c.significant ? (c.delta.value > 0 ? kGreen : kRed) : kDim}}});
    }
    h << BarChart("Change of win rate per role", "candidate minus baseline (percentage points)", changeGroups, {},
                  true);
    h << "<table>" << kComparisonHead;
    for (const auto& [role, f] : s.byRole)
      if (auto it = base->byRole.find(role); it != base->byRole.end())
        h << ComparisonRows(labels.Role(role), f, it->second);
    h << "</table>\n";
    for (const auto& [mode, m] : s.byMode) {
      h << "<h2>" << Escape(labels.Mode(mode)) << ": against the baseline</h2>\n<table>" << kComparisonHead;
      for (const auto& [key, f] : s.byRoleMode)
        if (key.second == mode)
          if (auto it = base->byRoleMode.find(key); it != base->byRoleMode.end())
            h << ComparisonRows(labels.Role(key.first), f, it->second);
      if (auto it = base->byMode.find(mode); it != base->byMode.end()) {
        const Change c = Compare(m.seconds, it->second.seconds);
        h << "<tr><th>round length (s)</th><td>" << Fixed(it->second.seconds.value, 1) << " → "
          << Fixed(m.seconds.value, 1) << "</td>" << ChangeCell(c, 1, 1, Rise::Neither)
          << "<td></td><td></td><td></td></tr>\n";
      }
      h << "</table>\n";
    }
  }
  h << "</body></html>\n";
  return h.str();
}

std::string StudySummaryText(const StudyLabels& labels, const StudySummary& s, const StudySummary* base) {
  std::ostringstream t;
  t << labels.title << ": " << s.rounds << " rounds; a role as strong as the others wins " << Percent(s.meanWinRate)
    << "\n\n"
    << PadRight("role", 20) << "fighters  win rate [95 %]          place  damage/min  kills/min\n";
  for (const auto& [role, f] : s.byRole) {
    char line[256];
    std::snprintf(line, sizeof line, "%8lld  %5.1f %% [%5.1f, %5.1f]   %5.2f   %9.0f   %8.2f\n", f.winRate.n,
                  100 * f.winRate.value, 100 * f.winRate.low, 100 * f.winRate.high, f.place.value,
                  f.damagePerMinute.value, f.killsPerMinute.value);
    t << PadRight(labels.Role(role), 20) << line;
  }
  t << "\n" << PadRight("mode", 20) << "rounds  length (s) [95 %]\n";
  for (const auto& [mode, m] : s.byMode) {
    char line[256];
    std::snprintf(line, sizeof line, "%6lld  %6.1f [%6.1f, %6.1f]\n", m.seconds.n, m.seconds.value, m.seconds.low,
                  m.seconds.high);
    t << PadRight(labels.Mode(mode), 20) << line;
  }
  t << "\n" << PadRight("division", 20) << "rounds  coins/round  coins/min\n";
  for (const auto& [div, d] : s.byDivision) {
    char line[256];
    std::snprintf(line, sizeof line, "%6lld  %11.0f  %9.0f\n", d.coinsPerRound.n, d.coinsPerRound.value,
                  d.coinsPerMinute.value);
    t << PadRight(labels.Division(div), 20) << line;
  }
  for (int role : Overpowered(s))
    t << "\n" << labels.Role(role) << " wins above 1.5 times the mean win rate, beyond chance\n";
  if (base) {
    t << "\nagainst the baseline (" << base->rounds << " rounds), win rate change in points [95 %]:\n";
    for (const auto& [role, f] : s.byRole)
      if (auto it = base->byRole.find(role); it != base->byRole.end()) {
        const Change c = Compare(f.winRate, it->second.winRate);
        t << "  " << labels.Role(role) << ": " << SignedPercent(c.delta.value) << " [" << SignedPercent(c.delta.low)
          << ", " << SignedPercent(c.delta.high) << "]" << (c.significant ? "  significant" : "") << "\n";
      }
  }
  return t.str();
}

}  // namespace sim
