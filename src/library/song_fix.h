#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "library/song_check.h"

namespace melvo {

// What became of a song that was to be fixed.
struct SongFix {
  bool fixed = false;
  std::string reason;  // why it was not
};

// Mends the fixable findings of a checked song, and only what they name: a
// media tag's value takes the real file name's letter case; a song not
// stored as UTF-8 (another encoding, a byte-order mark, an #ENCODING line,
// text encoded twice) is stored as UTF-8 without a byte-order mark, its
// #ENCODING line removed and doubled text undone. Every other byte stays as
// it was. The song is saved as the viewer saves (a timestamped backup
// first, then an atomic replacement keeping its metadata). Nothing is
// written for a song that changed since stamp was taken, nor for one whose
// text holds bytes its encoding cannot decode when it would be stored anew.
SongFix fixSong(const std::string& path, const FileStamp& stamp, const std::vector<Finding>& findings,
                const std::tm& localTime);

}  // namespace melvo
