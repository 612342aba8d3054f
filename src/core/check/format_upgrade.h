#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "core/check/song_fix.h"
#include "core/text/charsets.h"

namespace melvo {

// A song brought to format 1.0.0: its text, and what changed, in words.
struct FormatUpgrade {
  std::string text;  // UTF-8
  std::vector<std::string> changes;
};

// Brings a song's bytes to format 1.0.0, changing nothing else: UTF-8
// without a byte-order mark from its one encoding, #ENCODING removed,
// #VERSION:1.0.0 as the first line, relative timing made absolute,
// #DUETSINGERPn named #Pn, and #AUDIO beside #MP3 with its value. A guessed
// encoding is converted only from chosen, the one the user confirmed.
// Throws a RuntimeError saying why a song cannot be upgraded safely.
FormatUpgrade upgradeToFormat1(const std::string& bytes, std::optional<TextEncoding> chosen = std::nullopt);

// Upgrades a song file as Fix rewrites one: a backup first, the stamp
// compared, the new bytes read back before it is replaced. What changed
// goes to changes where it is given (nothing for a song already current).
SongFix upgradeSong(const std::string& path, const FileStamp& stamp, const std::tm& localTime,
                    std::optional<TextEncoding> chosen = std::nullopt, std::vector<std::string>* changes = nullptr);

}  // namespace melvo
