#pragma once

#include <string>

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

// Makes the user that Unprivileged runs as the owner of a file or folder
// (only when running as root).
void giveToUnprivilegedUser(const std::string& path);

}  // namespace melvo::test
