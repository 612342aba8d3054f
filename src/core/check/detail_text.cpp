#include "core/check/detail_text.h"

namespace melvo {

std::string detailText(DetailText which, std::initializer_list<std::string_view> values) {
  const std::string_view text = kDetailTexts[static_cast<std::size_t>(which)].text;
  std::string filled;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t number = i + 1 < text.size() && text[i] == '%' ? static_cast<std::size_t>(text[i + 1] - '0') : 0;
    if (number >= 1 && number <= values.size()) {
      filled += values.begin()[number - 1];
      ++i;
    } else {
      filled += text[i];
    }
  }
  return filled;
}

}  // namespace melvo
