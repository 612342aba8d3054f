#pragma once

#include <string>
#include <vector>

namespace melvo::bench {

// Writes a library of the given number of songs below root: one folder per
// song with a ~5 KB song file and three small media files. Returns its path.
std::string makeSongLibrary(const std::string& root, int songs);

// The library sizes a benchmark's arguments name, or the given ones without
// arguments.
std::vector<int> songCountsFrom(int argc, char** argv, std::vector<int> otherwise);

}  // namespace melvo::bench
