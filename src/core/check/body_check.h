#pragma once

#include <string_view>
#include <vector>

#include "core/check/song_check.h"

namespace melvo {

// Finds what is wrong with a song's body (its notes, breaks, voices and end
// mark) and with the header values its timing needs, in its text (UTF-8).
// Each kind of fault is one finding naming the first line it is on and how
// many more there are; a fault Fix can mend says in fixedValue what Fix does.
void checkBody(std::string_view text, std::vector<Finding>& findings);

}  // namespace melvo
