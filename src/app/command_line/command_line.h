#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace melvo {

// The program's command line, without its name. Runs what it asks for
// ("check FOLDER ...", --help, --version) without a window and returns the
// exit status; nothing when it asks for none, and the frame starts.
std::optional<int> RunCommandLine(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace melvo
