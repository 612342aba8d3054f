#pragma once

#include <cstdio>
#include <string>

namespace melvo::bench {

// Every benchmark prints its figures as rows of one table: what was
// measured, the figure, the baseline measured in the same run, and their
// ratio.
inline void printFigureHeader() { std::printf("%-58s %14s %14s %8s\n", "figure", "value", "baseline", "ratio"); }

inline void printFigure(const std::string& name, double value, const char* unit, double baseline = 0) {
  char valueText[32];
  char baselineText[32] = "-";
  char ratioText[16] = "-";
  std::snprintf(valueText, sizeof valueText, "%.1f %s", value, unit);
  if (baseline > 0) {
    std::snprintf(baselineText, sizeof baselineText, "%.1f %s", baseline, unit);
    std::snprintf(ratioText, sizeof ratioText, "%.2f", value / baseline);
  }
  std::printf("%-58s %14s %14s %8s\n", name.c_str(), valueText, baselineText, ratioText);
  std::fflush(stdout);
}

}  // namespace melvo::bench
