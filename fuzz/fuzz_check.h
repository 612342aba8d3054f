#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace melvo::fuzz {

// The bytes with everything outside printable ASCII written as \xNN.
std::string escaped(std::string_view bytes);

// Reports a broken property on stderr and aborts, so that libFuzzer keeps
// the input that broke it.
[[noreturn]] void fail(std::string_view what);

void expectSameText(std::string_view actual, std::string_view expected, std::string_view what);
void expectSameNumber(std::int64_t actual, std::int64_t expected, std::string_view what);

}  // namespace melvo::fuzz
