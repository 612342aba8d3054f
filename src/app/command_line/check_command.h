#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/check/song_check.h"

namespace melvo {

struct CheckCommand {
  std::string folder;
  bool json = false;
  std::string output;          // a file to write to instead of standard output
  std::vector<Problem> fixes;  // the kinds whose safe fixes are applied
  bool upgrade = false;
  bool useIndex = true;
};

// Exit statuses of the command line.
inline constexpr int kNoFindings = 0;
inline constexpr int kFindings = 1;
inline constexpr int kFailed = 2;

// Checks the folder and prints its findings, or applies the fixes or the
// upgrade asked for and prints what changed. Returns kNoFindings when
// nothing is left to find, kFindings when something is, kFailed (with a
// line on err) when the check cannot run.
int RunCheckCommand(const CheckCommand& command, std::ostream& out, std::ostream& err);

}  // namespace melvo
