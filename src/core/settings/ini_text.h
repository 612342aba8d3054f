#pragma once

#include <string>
#include <string_view>

namespace melvo {

// The settings text rules, without the file. Names compare without regard
// to ASCII letter case; the text is 8-bit and kept byte for byte.

// The value of the first entry key= in section [section], or the empty
// string. Lines end at CR LF, LF or CR, and any line holding "[" ends the
// section.
std::string findIniValue(std::string_view text, std::string_view section, std::string_view key);

// Whether a section, key or value can be stored: one holding CR or LF would
// be read back as lines of its own.
bool isStorableIniText(std::string_view text);

// The whole settings text after setting key=value in section: a new key
// becomes the section's first entry, a new section goes to the end after one
// blank line. Every line then ends in CR LF, blank lines are normalised and
// the text ends with exactly one CR LF.
std::string setIniValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value);

}  // namespace melvo
