#pragma once

#include <string>
#include <string_view>

namespace melvo::fuzz {

// A path inside this process's own temporary folder, which is made on first
// use under $TMPDIR (or /tmp) and removed when the process exits normally.
std::string scratchPath(std::string_view name);

// Replaces the file's content with bytes, plainly and without flushing: the
// fuzz input only has to be on disk for the code under test to read.
void writeScratchFile(const std::string& path, std::string_view bytes);

// The file's whole content.
std::string readScratchFile(const std::string& path);

}  // namespace melvo::fuzz
