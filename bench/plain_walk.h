#pragma once

#include <cstddef>
#include <string>

namespace melvo::bench {

// The least a folder scan has to do, as plainly as it can be done: walks
// every folder below root one at a time and reads each song file's header
// once. Returns the header bytes read.
std::size_t plainWalk(const std::string& root);

}  // namespace melvo::bench
