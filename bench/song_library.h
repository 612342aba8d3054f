#pragma once

#include <string>

namespace melvo::bench {

// Writes a library of the given number of songs below root: one folder per
// song with a ~5 KB song file and three small media files. Returns its path.
std::string makeSongLibrary(const std::string& root, int songs);

}  // namespace melvo::bench
