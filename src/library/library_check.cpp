/*
 * Checks the songs of a list in order and adds a duplicate finding to songs that share an artist
 * and title. findDuplicates keys each song by its decoded, blank-collapsed and folded artist and
 * title. CheckSongsInOrder checks each song with checkSong, passing any kept check for its path,
 * appends the duplicate finding, and hands the results through OrderedReads to take.
 */
#include "library/library_check.h"

#include <algorithm>
#include <unordered_map>

#include "common/text_codec.h"
#include "common/text_folding.h"
#include "library/ordered_reads.h"

namespace melvo {
namespace {

// Text with every run of blanks made one space, and none around it.
std::string collapsedBlanks(std::string_view text) {
  std::string collapsed;
  bool blank = false;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      // A blank run before any text is dropped, and a trailing run adds nothing, because the space
      // is written only before the next character. For example, "  a \t b " gives "a b".
      blank = !collapsed.empty();
      continue;
    }
    if (blank) collapsed += ' ';
    blank = false;
    collapsed += c;
  }
  return collapsed;
}

std::string comparedForm(const std::string& bytes, const std::optional<TextEncoding>& encoding) {
  // The text is decoded with the song's encoding when it is known, before blanks are collapsed and
  // the text is folded.
  return foldedForSearch(collapsedBlanks(encoding ? displayText(bytes, *encoding) : displayText(bytes)));
}

Finding duplicateFinding(const std::vector<SongToCheck>& songs, const std::vector<std::size_t>& others) {
  std::string paths;
  // Paths are joined by " | " in list order.
  for (const std::size_t other : others) paths += (paths.empty() ? "" : " | ") + displayText(songs[other].path);
  return {Problem::Duplicate, {}, paths, {}};
}

}  // namespace

std::vector<std::vector<std::size_t>> findDuplicates(const std::vector<SongToCheck>& songs) {
  std::unordered_map<std::string, std::vector<std::size_t>> byKey;
  for (std::size_t i = 0; i < songs.size(); ++i) {
    const std::string artist = comparedForm(songs[i].artist, songs[i].encoding);
    const std::string title = comparedForm(songs[i].title, songs[i].encoding);
    // Collapsed text holds no newline, so the key cannot blur where the artist ends and the title
    // begins.
    if (!artist.empty() && !title.empty()) byKey[artist + '\n' + title].push_back(i);
  }
  std::vector<std::vector<std::size_t>> duplicates(songs.size());
  for (const auto& [key, same] : byKey) {
    if (same.size() < 2) continue;
    for (const std::size_t song : same) {
      // For example, if songs 1, 4 and 7 share a key, song 4 gets {1, 7}, in rising order because
      // the indexes were pushed that way.
      std::copy_if(same.begin(), same.end(), std::back_inserter(duplicates[song]),
                   [song](std::size_t other) { return other != song; });
    }
  }
  return duplicates;
}

void CheckSongsInOrder(const std::vector<SongToCheck>& songs, const ReadAheadOptions& readAhead,
                       const std::function<bool(CheckedSong&&)>& take, const KeptChecks& kept) {
  const std::vector<std::vector<std::size_t>> duplicates = findDuplicates(songs);
  FolderListings listings;
  const auto check = [&](std::size_t index) {
    const auto found = kept.find(songs[index].path);
    CheckedSong song = checkSong(songs[index].path, listings, found == kept.end() ? nullptr : &found->second);
    // A song whose first finding is Unreadable gets no duplicate finding.
    const bool unreadable = !song.findings.empty() && song.findings.front().problem == Problem::Unreadable;
    if (!unreadable && !duplicates[index].empty()) song.findings.push_back(duplicateFinding(songs, duplicates[index]));
    return song;
  };
  // A song's check reads the whole song, lists its folder and looks its
  // media files up: about five times a scan's read of a song.
  const SlowStart slowStart{readAhead.slowRead * 5, readAhead.slowReadsToStart};
  OrderedReads<CheckedSong> reads(songs.size(), check, readAhead.workers,
                                  static_cast<std::size_t>(std::max(1, readAhead.window)), slowStart);
  // The loop stops when every song has been taken or when take returns false.
  while (!reads.done() && take(reads.take())) {
  }
}

}  // namespace melvo
