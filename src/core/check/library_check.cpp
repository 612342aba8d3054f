/*
 * Finds duplicate songs and runs a check over a song list in order. Artist and title are compared
 * after runs of blanks are collapsed and the result is folded for search. Songs that share both
 * get one Duplicate finding each, naming the others. CheckSongsInOrder takes each checked song
 * from OrderedReads, gathers its name, and hands it to take. It works out duplicates only once the
 * loop ends, among the songs taken.
 */
#include "core/check/library_check.h"

#include <algorithm>
#include <unordered_map>

#include "core/library/ordered_reads.h"
#include "core/text/text_codec.h"
#include "core/text/text_folding.h"

namespace melvo {
namespace {

// Text with every run of blanks made one space, and none around it.
std::string collapsedBlanks(std::string_view text) {
  std::string collapsed;
  bool blank = false;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      // A blank only counts once something has been kept, and a space is written only before the
      // next non-blank character. So " a \t b " gives "a b", with nothing leading or trailing.
      blank = !collapsed.empty();
      continue;
    }
    if (blank) collapsed += ' ';
    blank = false;
    collapsed += c;
  }
  return collapsed;
}

std::string comparedForm(const std::string& text) { return foldedForSearch(collapsedBlanks(text)); }

Finding duplicateFinding(const std::vector<std::string>& paths, const std::vector<std::size_t>& others) {
  Finding finding{Problem::Duplicate, {}, {}, {}};
  for (const std::size_t other : others) finding.others.push_back(displayText(paths[other]));
  // others is never empty, since only groups of two or more reach here.
  finding.detail = finding.others.front();
  return finding;
}

}  // namespace

Duplicates findDuplicates(const std::vector<SongName>& names, const std::vector<std::string>& paths) {
  std::unordered_map<std::string, std::vector<std::size_t>> byKey;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string artist = comparedForm(names[i].artist);
    const std::string title = comparedForm(names[i].title);
    // A song missing an artist or a title, or whose name folds to nothing, is never a duplicate.
    if (!artist.empty() && !title.empty()) byKey[artist + '\n' + title].push_back(i);
  }
  Duplicates duplicates;
  for (const auto& [key, same] : byKey) {
    if (same.size() < 2) continue;
    // same is in ascending list order, so each finding names the other copies in list order. For
    // songs 2, 5 and 9, song 5's finding names 2 and then 9.
    for (const std::size_t song : same) {
      std::vector<std::size_t> others;
      std::copy_if(same.begin(), same.end(), std::back_inserter(others),
                   [song](std::size_t other) { return other != song; });
      duplicates.emplace_back(song, duplicateFinding(paths, others));
    }
  }
  // The map's order is unspecified. Sorting by list place makes the result follow the list, and
  // each song appears only once.
  std::sort(duplicates.begin(), duplicates.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return duplicates;
}

Duplicates CheckSongsInOrder(const std::vector<std::string>& songs, const ReadAheadOptions& readAhead,
                             const std::function<bool(CheckedSong&&)>& take, const KeptChecks& kept) {
  FolderListings listings;
  const auto check = [&](std::size_t index) {
    const auto found = kept.find(songs[index]);
    return checkSong(songs[index], listings, found == kept.end() ? nullptr : &found->second);
  };
  // A song's check reads the whole song, lists its folder and looks its
  // media files up: about five times a scan's read of a song.
  OrderedReads<CheckedSong> reads(songs.size(), check, readAhead, 5);
  // An unreadable song has no name, and so no duplicates.
  std::vector<SongName> names;
  names.reserve(songs.size());
  while (!reads.done()) {
    CheckedSong song = reads.take();
    // The name is gathered before take, so a song that stops the loop still counts among the
    // duplicates. Only the songs taken are compared.
    names.push_back(song.name);
    if (!take(std::move(song))) break;
  }
  return findDuplicates(names, songs);
}

}  // namespace melvo
