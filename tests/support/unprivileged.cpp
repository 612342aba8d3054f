#include "support/unprivileged.h"

#include <unistd.h>

#include <exception>
#include <stdexcept>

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

}  // namespace melvo::test
