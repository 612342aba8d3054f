#include "core/bpm/mod_bpm.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>

namespace melvo::modBPM {
namespace {

// The tap series since the last clear. The first tap only arms it and takes
// no clock reading; the second takes the first one.
struct TapState {
  std::int32_t tapCount = 0;
  std::optional<double> previousTapTime;
  float bpmSum = 0;  // the tempos as displayed, not the unrounded ones
};

TapState state;

// Three decimals, rounded half to even on the exact binary value, with "."
// whatever the process locale is.
std::string threeDecimals(double value) {
  std::array<char, 512> text{};
  const auto result = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 3);
  return std::string(text.data(), result.ptr);
}

// "#.000": no digit before the separator when the integer part is 0.
std::string shownWithSeparator(std::string text, const std::string& decimalSeparator) {
  const std::size_t zero = text.starts_with('-') ? 1 : 0;
  if (text.compare(zero, 2, "0.") == 0) text.erase(zero, 1);
  return text.replace(text.find('.'), 1, decimalSeparator);
}

// Beats per minute for an interval in seconds; none for an interval of 0 or
// less, or one so short that the tempo passes the float range.
std::optional<float> tempoOf(double interval) {
  if (!(interval > 0)) return std::nullopt;
  const double tempo = 60.0 / interval;
  if (!(tempo <= std::numeric_limits<float>::max())) return std::nullopt;
  return static_cast<float>(tempo);
}

float readBack(const std::string& text) {
  float value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

std::optional<TapResult> RegisterTap(double clockSeconds, const std::string& decimalSeparator) {
  if (state.tapCount == 0) {
    ++state.tapCount;
    return std::nullopt;
  }
  if (!state.previousTapTime) {
    state.previousTapTime = clockSeconds;
    ++state.tapCount;
    return std::nullopt;
  }
  const std::optional<float> tempo = tempoOf(clockSeconds - *state.previousTapTime);
  if (!tempo) return std::nullopt;

  const std::string bpm = threeDecimals(*tempo);
  state.bpmSum += readBack(bpm);
  const std::int32_t lines = state.tapCount - 1;  // this one included
  const double mean = static_cast<double>(state.bpmSum) / lines;
  const std::string meanText = formatTempo(mean, decimalSeparator);
  state.previousTapTime = clockSeconds;
  ++state.tapCount;
  return TapResult{shownWithSeparator(bpm, decimalSeparator) + " : " + meanText + "\r\n", meanText};
}

void ClearTaps() { state = TapState{}; }

std::string formatTempo(double value, const std::string& decimalSeparator) {
  return shownWithSeparator(threeDecimals(value), decimalSeparator);
}

}  // namespace melvo::modBPM
