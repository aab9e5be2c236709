#pragma once
// arena-config simulate: a balance study of a settings document before it is shipped. Plays
// many headless rounds with every fighter on the bot brain, in worker processes, and writes
// the rounds as CSV, a summary and an HTML report; with --against, the same seeds with a
// second document and what changed; with --shard, one part of a study for another machine;
// with --merge, the summary and report of parts played elsewhere.
#include <string>
#include <vector>

namespace sim {

extern const char* const kSimulateUsage;

// The command's arguments after "simulate"; returns the exit status (0 done, 1 a fault of the
// documents or the rounds, 2 a usage fault).
int Simulate(const std::vector<std::string>& args, const std::string& defaultAssetsDir);

}  // namespace sim
