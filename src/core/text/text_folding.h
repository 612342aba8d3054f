#pragma once

#include <string>
#include <string_view>

namespace melvo {

// Text folded for comparison by the Unicode rules (utf8proc), as UTF-8. The
// song filter, the duplicate check and the media-name check all fold text
// this way, so they agree on what counts as the same.

// Without letter case and without accents (the marks that decomposition
// splits off): "Renée" and "RENEE" fold alike.
std::string foldedForSearch(std::string_view utf8);

// Without letter case, in Normalisation Form C: a name written on a Mac
// (decomposed) folds like the same name written elsewhere (composed).
std::string foldedName(std::string_view utf8);

}  // namespace melvo
