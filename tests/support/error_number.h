#pragma once

#include "core/base/runtime_error.h"

namespace melvo::test {

// The number of the RuntimeError that call throws, or 0 when it throws none.
template <typename Call>
int errorNumberOf(Call&& call) {
  try {
    call();
  } catch (const RuntimeError& failure) {
    return failure.number();
  }
  return 0;
}

}  // namespace melvo::test
