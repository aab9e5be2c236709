#pragma once
// The study as one HTML file that opens anywhere without a network: its tables and its charts
// (inline SVG) in the game's colours. With baseline rounds in the study, it also shows what
// changed from the baseline document, per role and per mode, marking what chance cannot explain.
#include <string>
#include <vector>

#include "StudySummary.h"

namespace sim {

// What the figures are called: role names, mode names and division names by index.
struct StudyLabels {
  std::string title;  // what was studied: the document's name, or names
  std::vector<std::string> roles, modes, divisions;
  std::string Role(int i) const;
  std::string Mode(int i) const;
  std::string Division(int i) const;
};

// `baseline` is null for a study of one document.
std::string StudyReportHtml(const StudyLabels& labels, const StudySummary& candidate, const StudySummary* baseline);

// The same figures as plain text for a terminal.
std::string StudySummaryText(const StudyLabels& labels, const StudySummary& candidate, const StudySummary* baseline);

}  // namespace sim
