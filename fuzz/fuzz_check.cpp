/*
 * Helpers for the fuzz targets: the two expect functions compare an actual result with the
 * expected one and, only on a mismatch, build a message with both values and pass it to fail,
 * which prints it and aborts. Texts in messages go through escaped, so control and high bytes stay
 * visible.
 */
#include "fuzz_check.h"

#include <cstdio>
#include <cstdlib>

namespace melvo::fuzz {

std::string escaped(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // The backslash is escaped as well, so an input containing the text "\x41" stays
    // distinguishable from the escaped byte 0x41.
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      out += c;
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", byte);
      out += code;
    }
  }
  return out;
}

void fail(std::string_view what) {
  std::fprintf(stderr, "\nBROKEN: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

void expectSameText(std::string_view actual, std::string_view expected, std::string_view what) {
  if (actual == expected) return;
  fail(std::string(what) + "\n  got:      \"" + escaped(actual) + "\"\n  expected: \"" + escaped(expected) + "\"");
}

void expectSameNumber(std::int64_t actual, std::int64_t expected, std::string_view what) {
  if (actual == expected) return;
  fail(std::string(what) + ": got " + std::to_string(actual) + ", expected " + std::to_string(expected));
}

}  // namespace melvo::fuzz
