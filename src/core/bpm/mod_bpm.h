#pragma once

#include <optional>
#include <string>

namespace melvo::modBPM {

// What a measuring tap produces for the window to show.
struct TapResult {
  std::string line;  // BPMText, " : ", MeanText, CR LF
  std::string meanText;
};

// Registers one Enter tap taken at clockSeconds (a monotonic clock) and
// formats numbers with decimalSeparator. The first tap of a series arms, the
// second takes the first reading, every later one gives a line. A tap whose
// interval is 0 or less changes nothing.
std::optional<TapResult> RegisterTap(double clockSeconds, const std::string& decimalSeparator);

// Starts a new series.
void ClearTaps();

// "#.000": three decimals rounded half to even, no digit before the
// separator when the integer part is 0.
std::string formatTempo(double value, const std::string& decimalSeparator);

}  // namespace melvo::modBPM
