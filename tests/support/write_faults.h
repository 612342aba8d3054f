#pragma once

#include <cerrno>
#include <functional>
#include <string>

#include "core/files/atomic_file.h"

namespace melvo::test {

// Every step of a file rewrite, in order.
inline constexpr WriteStep kEveryWriteStep[] = {WriteStep::Create, WriteStep::Write, WriteStep::Flush,
                                                WriteStep::Rename};

// While it lives, one step of every rewrite of victim (of every file when
// victim is empty) fails with errnoValue; the fault goes with it, also when
// a test stops half-way.
class WriteFault {
 public:
  explicit WriteFault(WriteStep failing, std::string victim = {}, int errnoValue = ENOSPC) {
    setWriteFaultHook([=](WriteStep step, const std::string& path) {
      return step == failing && (victim.empty() || path == victim) ? errnoValue : 0;
    });
  }
  ~WriteFault() { setWriteFaultHook({}); }
  WriteFault(const WriteFault&) = delete;
  WriteFault& operator=(const WriteFault&) = delete;
};

// Runs check once for each step of a rewrite, with the disk full at that
// step (for victim only, when one is given).
inline void forEachFullDiskStep(const std::function<void(WriteStep failing)>& check, const std::string& victim = {}) {
  for (const WriteStep failing : kEveryWriteStep) {
    const WriteFault fault(failing, victim);
    check(failing);
  }
}

}  // namespace melvo::test
