#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace melvo::test {

// Root ignores permission bits, so tests about unreadable folders or
// read-only files run their subject with the effective user and group of
// "nobody" (65534) while this object lives. Without root the test already
// runs unprivileged and nothing changes.
class Unprivileged {
 public:
  Unprivileged();
  ~Unprivileged();
  Unprivileged(const Unprivileged&) = delete;
  Unprivileged& operator=(const Unprivileged&) = delete;

 private:
  bool m_dropped = false;
};

// Runs work in a child process as "nobody" with the given supplementary
// groups (the test must run as root); returns whether it ran to its end
// without an exception.
bool runAsNobodyInGroups(const std::vector<gid_t>& groups, const std::function<void()>& work);

// Makes the user that Unprivileged runs as the owner of a file or folder
// (only when running as root).
void giveToUnprivilegedUser(const std::string& path);

}  // namespace melvo::test
