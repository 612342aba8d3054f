#pragma once

#include <cstddef>
#include <string>

namespace melvo {

// The largest settings file that is read; the program's own take a few
// hundred bytes.
inline constexpr std::size_t kMaxSettingsFileBytes = 1 << 20;

// The value of the first entry key= in section [section] (names compared
// without regard to case), or the empty string. The file is created when
// missing and made writable by its owner first; a file larger than
// kMaxSettingsFileBytes fails with error 6.
std::string ReadIniValue(const std::string& iniPath, const std::string& section, const std::string& key);

// Sets key=value in section, adding the key as the section's first entry or
// the section at the end of the file, then normalises blank lines. The file
// is replaced atomically, unless that leaves its text as it was: then
// nothing is written. A section, key or value holding a line break is
// refused with error 5, and a change that would take the file past
// kMaxSettingsFileBytes with error 6; nothing is written then.
void WriteIniValue(const std::string& iniPath, const std::string& section, const std::string& key,
                   const std::string& value);

}  // namespace melvo
