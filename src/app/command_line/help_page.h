#pragma once

#include <string>

namespace melvo {

// Where the help page is: beside a program run from its build folder
// (help/melvoshelp.html), else where an installed program's data lies. The
// installed place when it is in neither.
std::string helpPagePath();

}  // namespace melvo
