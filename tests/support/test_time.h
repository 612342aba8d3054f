#pragma once

#include <ctime>

namespace melvo::test {

// A local time on 7 December 2026, the day the tests' backup names carry
// ("song.txt.20261207140509" for the default).
inline std::tm localTimeAt(int hour = 14, int minute = 5, int second = 9) {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 7;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

}  // namespace melvo::test
