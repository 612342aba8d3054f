/*
 * Fills a template's %1 to %9 with values in one left-to-right pass; a % whose next character
 * names no given value, such as %0 or %3 with two values, is copied as it stands.
 */
#include "core/check/detail_text.h"

namespace melvo {

std::string detailText(DetailText which, std::initializer_list<std::string_view> values) {
  const std::string_view text = kDetailTexts[static_cast<std::size_t>(which)].text;
  std::string filled;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t number =
        at + 1 < text.size() && text[at] == '%' ? static_cast<std::size_t>(text[at + 1] - '0') : 0;
    if (number >= 1 && number <= values.size()) {
      filled += values.begin()[number - 1];
      at += 2;
    } else {
      filled += text[at++];
    }
  }
  return filled;
}

}  // namespace melvo
