#pragma once

#include <string_view>
#include <vector>

#include "core/check/song_check.h"
#include "core/song/song_body.h"

namespace melvo {

// The header tags a song's timing and voices depend on: relative timing,
// the duet singers' tags, the values that must be numbers, the medley's
// range and the format version.
void checkTimingTags(std::string_view text, const SongBody& song, std::vector<Finding>& findings);

}  // namespace melvo
