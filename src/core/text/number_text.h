#pragma once

#include <optional>
#include <string>

namespace melvo {

// Settings store window placements as the shortest decimal text of a
// single-precision number ("4620", "-60", "1234.5").
std::string formatSingle(float value);

// The number a text holds, or nothing when the text is empty, is not wholly
// a number, or is not finite. Blanks around it are allowed.
std::optional<float> parseSingle(const std::string& text);

}  // namespace melvo
