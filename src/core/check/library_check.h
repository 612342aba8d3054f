#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/check/song_check.h"
#include "core/library/folder_scan.h"

namespace melvo {

// A duplicate finding of a song, by the song's place in the checked list.
using Duplicates = std::vector<std::pair<std::size_t, Finding>>;

// The duplicate findings among songs named so (by place in the list): the
// songs with the same artist and title once letter case, accents and runs
// of blanks are set aside; songs without an artist or a title have none.
// Each song's finding names the other copies in list order.
Duplicates findDuplicates(const std::vector<SongName>& names, const std::vector<std::string>& paths);

// Checks songs in their order, reading them ahead on worker threads once
// reads turn out slow (see OrderedReads); each song's findings but its
// duplicates go to take on the calling thread in order, until take returns
// false. A song kept has by its path is only read when its stamp changed
// (see checkSong). Returns the duplicates among the songs checked, which
// only all of them decide.
using KeptChecks = std::unordered_map<std::string, KeptCheck>;
Duplicates CheckSongsInOrder(const std::vector<std::string>& songs, const ReadAheadOptions& readAhead,
                             const std::function<bool(CheckedSong&&)>& take, const KeptChecks& kept = {});

}  // namespace melvo
