/*
 * Parses the command line without the program's name. --help, -h and --version are recognized only
 * as the first argument. "check" fills a CheckCommand from its options and runs it. Anything else
 * returns nothing, so the window starts. Each refusal writes one line to err and gives kFailed.
 */
#include "app/command_line/command_line.h"

#include "app/command_line/check_command.h"
#include "app/command_line/help_page.h"

namespace melvo {
namespace {

constexpr const char* kUsage =
    "Usage: melvo-studio [FOLDER | FILE]...\n"
    "       melvo-studio check FOLDER [--json] [--output FILE] [--fix ID[,ID...]] [--upgrade] [--no-index]\n"
    "\n"
    "Without a command, Melvo Studio starts its window: a FOLDER given is listed as the song folder,\n"
    "a FILE opened in the viewer.\n"
    "\n"
    "check FOLDER   checks every song below FOLDER as Tools > Check Library does and prints the\n"
    "               findings as CSV (Check,Tag,Detail,File,Folder), as Export Findings writes them\n"
    "  --json            prints JSON instead: an array with an object per finding\n"
    "  --output FILE     writes them to FILE instead of standard output\n"
    "  --fix ID[,ID...]  applies the safe fixes of the findings with those ids, each song backed up\n"
    "                    first, and prints what it changed; a guessed encoding is not converted\n"
    "  --upgrade         brings every song to format 1.0.0, each backed up first, and prints what\n"
    "                    changed\n"
    "  --no-index        reads every song, without the song index\n"
    "\n"
    "Exit status: 0 when nothing is left to find, 1 when findings are (after --fix, those not\n"
    "fixed; after --upgrade, also the songs that could not be upgraded), 2 on an error.\n"
    "\n"
    "  --help     shows this text\n"
    "  --version  shows the program's version\n";

// A one-line complaint; the exit status for it.
int refuse(std::ostream& err, const std::string& why) {
  // Points the user to --help, so every error line has the same form.
  err << "melvo-studio: " << why << " (see melvo-studio --help)\n";
  return kFailed;
}

// Splits the comma-separated ids: "a,b" takes "a" up to the comma at 1, then "b" up to the end at
// 3, and stops once start passes the size. An empty argument or a trailing comma produces an empty
// id, which is looked up like any other.
std::optional<std::vector<Problem>> problemsNamed(const std::string& ids, std::ostream& err) {
  std::vector<Problem> problems;
  for (std::size_t start = 0; start <= ids.size();) {
    // min turns npos into the size, so the last piece runs to the end of the text.
    const std::size_t comma = std::min(ids.find(',', start), ids.size());
    const std::string id = ids.substr(start, comma - start);
    const std::optional<Problem> problem = problemWithId(id);
    if (!problem) {
      // The first unknown id rejects the whole list.
      refuse(err, "no check has the id \"" + id + "\"");
      return std::nullopt;
    }
    problems.push_back(*problem);
    start = comma + 1;
  }
  return problems;
}

int runCheck(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  CheckCommand command;
  // Starts at 1 to pass over the word "check" itself.
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const bool hasValue = i + 1 < arguments.size();
    if (argument == "--json") {
      command.json = true;
    } else if (argument == "--upgrade") {
      command.upgrade = true;
    } else if (argument == "--no-index") {
      command.useIndex = false;
    } else if (argument == "--output" || argument == "--fix") {
      if (!hasValue) return refuse(err, argument + " needs a value");
      // ++i consumes the value, so it is never read as an option or as the folder.
      const std::string& value = arguments[++i];
      if (argument == "--output") {
        command.output = value;
      } else if (std::optional<std::vector<Problem>> fixes = problemsNamed(value, err)) {
        command.fixes = std::move(*fixes);
      } else {
        return kFailed;
      }
    } else if (argument.starts_with("-") || !command.folder.empty()) {
      return refuse(err, "unknown option or extra argument \"" + argument + "\"");
    } else {
      command.folder = argument;
    }
  }
  if (command.folder.empty()) return refuse(err, "check needs a folder");
  return RunCheckCommand(command, out, err);
}

}  // namespace

std::optional<int> RunCommandLine(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  if (arguments.empty()) return std::nullopt;
  const std::string& first = arguments.front();
  if (first == "--help" || first == "-h") {
    out << kUsage << "\nThe help page, " << helpPagePath() << ", tells it all.\n";
    return kNoFindings;
  }
  if (first == "--version") {
    out << "Melvo Studio " << MELVO_VERSION << "\n";
    return kNoFindings;
  }
  if (first == "check") return runCheck(arguments, out, err);
  return std::nullopt;
}

}  // namespace melvo
