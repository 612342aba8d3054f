/*
 * Builds the environment for a child process. environmentWith copies the current environment,
 * drops every variable named by an entry, and then appends each entry that holds "="; with
 * {"LANG=C", "HOME"} it drops LANG and HOME and adds LANG=C. pointersTo returns the
 * null-terminated array that exec-style calls take, pointing into strings that must outlive it.
 */
#include "support/process_environment.h"

#include <string_view>

extern char** environ;

namespace melvo::test {

std::vector<std::string> environmentWith(const std::vector<std::string>& entries) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view current(*entry);
    const std::string_view name = current.substr(0, current.find('='));
    bool changed = false;
    for (const std::string& wanted : entries)
      changed = changed || std::string_view(wanted).substr(0, wanted.find('=')) == name;
    if (!changed) result.emplace_back(current);
  }
  for (const std::string& wanted : entries) {
    if (wanted.find('=') != std::string::npos) result.push_back(wanted);
  }
  return result;
}

std::vector<char*> pointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace melvo::test
