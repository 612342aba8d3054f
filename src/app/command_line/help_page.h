#pragma once

#include <string>

namespace melvo {

// The English help page's file name; a translated page is named in the
// program's translation.
inline constexpr const char* kHelpPageName = "melvoshelp.html";

// Where the help page named pageName is: beside a program run from its build
// folder (help/<pageName>), else where an installed program's data lies. A
// translated page that is in neither place gives way to the English one,
// and that to its installed place.
std::string helpPagePath(const std::string& pageName = kHelpPageName);

}  // namespace melvo
