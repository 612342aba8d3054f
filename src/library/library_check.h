#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/charsets.h"
#include "library/folder_scan.h"
#include "library/song_check.h"

namespace melvo {

// A song of the list to check, with the artist and title the list shows
// (bytes as stored, in the song's encoding).
struct SongToCheck {
  std::string path;
  std::string artist;
  std::string title;
  std::optional<TextEncoding> encoding;
};

// For each song, the other songs (by index, in list order) with the same
// artist and title once letter case, accents and runs of blanks are set
// aside; songs without an artist or a title have none.
std::vector<std::vector<std::size_t>> findDuplicates(const std::vector<SongToCheck>& songs);

// Checks songs in their order, reading them ahead on worker threads once
// reads turn out slow (see OrderedReads); each song's findings, duplicates
// included, go to take on the calling thread in order, until take returns
// false. A song kept has by its path is only read when its stamp changed
// (see checkSong).
using KeptChecks = std::unordered_map<std::string, KeptCheck>;
void CheckSongsInOrder(const std::vector<SongToCheck>& songs, const ReadAheadOptions& readAhead,
                       const std::function<bool(CheckedSong&&)>& take, const KeptChecks& kept = {});

}  // namespace melvo
