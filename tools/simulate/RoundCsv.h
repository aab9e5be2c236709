#pragma once
// The study's rounds as CSV: a header line, then one row a round. Up to six fighters a round,
// each in eight columns of its own; the columns of a seat a round does not fill stay empty.
// Shards of one study are merged by reading their files back with ReadRoundCsv.
#include <string>
#include <vector>

#include "SimulatedRound.h"

namespace sim {

constexpr int kMaxFighters = 6;

std::string RoundCsvHeader();
// One line, with its newline.
std::string RoundCsvRow(const SimulatedRound& round);

// Appends the rows of `text` to `out`. On a fault nothing is appended and `fault` names the
// file, the line and the column and says what was wrong.
bool ReadRoundCsv(const std::string& text, const std::string& fileName, std::vector<SimulatedRound>& out,
                  std::string& fault);

}  // namespace sim
