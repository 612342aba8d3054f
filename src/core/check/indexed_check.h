#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/check/library_check.h"
#include "core/library/song_index.h"

namespace melvo {

// What a check keeps of a song as the song index stores it (kinds by their
// id, encodings by their name), and back; what does not convert is damage to
// the index.
IndexedFindings indexedFindingsOf(const KeptCheck& kept);
std::optional<KeptCheck> keptCheckOf(const IndexedFindings& stored);

// Checks songs as CheckSongsInOrder does, taking from the song index at
// indexPath what the last check read of each song whose stamp is the same,
// and keeping there what it reads anew. An index that cannot be used costs
// only speed: the song list's scan tells of it; a damaged one is made anew.
Duplicates RunIndexedCheck(const std::vector<std::string>& songs, const ReadAheadOptions& readAhead,
                           const std::string& indexPath, const std::function<bool(CheckedSong&&)>& take);

}  // namespace melvo
