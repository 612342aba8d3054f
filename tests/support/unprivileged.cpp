#include "support/unprivileged.h"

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
  if (::setegid(kNobody) != 0 || ::seteuid(kNobody) != 0) throw std::runtime_error("cannot drop privileges");
  m_dropped = true;
}

Unprivileged::~Unprivileged() {
  if (!m_dropped) return;
  // The saved user id is still root, so the effective ids can go back.
  if (::seteuid(0) != 0 || ::setegid(0) != 0) std::terminate();
}

void giveToUnprivilegedUser(const std::string& path) {
  if (::geteuid() == 0 && ::chown(path.c_str(), kNobody, kNobody) != 0) {
    throw std::runtime_error("cannot give " + path + " away");
  }
}

}  // namespace melvo::test
