#pragma once

#include <string>
#include <vector>

#include "core/check/song_check.h"

namespace melvo {

// Mends in a song's text (UTF-8) what the fixable body findings among
// findings name, changing nothing else: the old duet singers' tags get
// their new names, relative timing becomes absolute, the obsolete second
// number of a break goes, a break right after another goes, each voice's
// lines are sorted by beat and an E follows the last note. A line keeps its
// bytes but for the numbers a fix is about, and every line break stays.
// Throws a RuntimeError when the song would not play as before.
std::string mendBody(std::string text, const std::vector<Finding>& findings);

// Relative timing rewritten as absolute, and #RELATIVE dropped.
std::string withAbsoluteTiming(std::string text);

// The old #DUETSINGERP1 and #DUETSINGERP2 named #P1 and #P2, where those
// are not there already.
std::string withNewDuetTags(std::string text);

}  // namespace melvo
