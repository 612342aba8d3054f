#pragma once

#include <string>
#include <vector>

namespace melvo::test {

// What a program run to its end printed and returned.
struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the built program with arguments, its environment this process's
// with entries ("NAME=value", or "NAME" to remove it) changed.
ProgramRun runProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {});

}  // namespace melvo::test
