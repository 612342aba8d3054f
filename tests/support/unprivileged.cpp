/*
 * Lowers privileges to the user "nobody" in two ways. An Unprivileged object changes only the
 * effective ids while it lives, and its destructor restores them. A forked child drops its ids for
 * good, runs a callback and reports success through its exit code.
 */
#include "support/unprivileged.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <stdexcept>
#include <string>

namespace melvo::test {

namespace {
constexpr uid_t kNobody = 65534;
}

Unprivileged::Unprivileged() {
  if (::geteuid() != 0) return;
  // The group changes first, because once the effective user is no longer root a setegid call is
  // refused.
  if (::setegid(kNobody) != 0 || ::seteuid(kNobody) != 0) throw std::runtime_error("cannot drop privileges");
  m_dropped = true;
}

Unprivileged::~Unprivileged() {
  if (!m_dropped) return;
  // The saved user id is still root, so the effective ids can go back.
  if (::seteuid(0) != 0 || ::setegid(0) != 0) std::terminate();
}

bool runAsNobodyInGroups(const std::vector<gid_t>& groups, const std::function<void()>& work) {
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // Exit code 2 marks a failed drop and 1 an exception from work; the parent sees either one
    // only as failure.
    if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
    try {
      work();
    } catch (...) {
      ::_exit(1);
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child killed by a signal also counts as failure.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void giveToUnprivilegedUser(const std::string& path) {
  if (::geteuid() == 0 && ::chown(path.c_str(), kNobody, kNobody) != 0) {
    throw std::runtime_error("cannot give " + path + " away");
  }
}

}  // namespace melvo::test
