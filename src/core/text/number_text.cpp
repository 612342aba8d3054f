/*
 * Writes a float as its shortest decimal text and reads one back, accepting only text that, once
 * blanks and tabs are trimmed, is wholly a finite number.
 */
#include "core/text/number_text.h"

#include <charconv>
#include <cmath>

namespace melvo {

std::string formatSingle(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::optional<float> parseSingle(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::nullopt;
  const std::size_t last = text.find_last_not_of(" \t");
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  // from_chars accepts a leading minus but not a plus, so one plus sign is stepped over here.
  if (*begin == '+') ++begin;
  float value = 0;
  const auto result = std::from_chars(begin, end, value);
  if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace melvo
