/*
 * Sorts songs, given in artist order, into lettered sections: consecutive songs whose folded
 * artists match form one group, and its titles are ordered by their folded form. Each group joins
 * the section of its artist's first folded letter, or "#". Sections follow the order in which
 * their letters first appear, and "#" comes last, only when it has artists.
 */
#include "core/export/song_book.h"

#include <algorithm>
#include <map>

#include "core/text/text_folding.h"

namespace melvo {
namespace {

std::string headingOf(const std::string& foldedArtist) {
  const char first = foldedArtist.empty() ? '\0' : foldedArtist.front();
  // Only a folded first byte from a to z gives a heading, e.g. "abba" gives "A"; an empty name, a
  // digit or any other byte gives "#".
  if (first >= 'a' && first <= 'z') return std::string(1, static_cast<char>(first - 'a' + 'A'));
  return "#";
}

std::string titleLine(const SongBookSong& song) {
  std::string known = song.language;
  // Language "en" and year "1999" give "Title (en, 1999)"; neither gives the bare title.
  if (!song.year.empty()) known += (known.empty() ? "" : ", ") + song.year;
  return known.empty() ? song.title : song.title + " (" + known + ")";
}

// An artist's songs, which follow each other in artist order.
struct ArtistGroup {
  std::string folded;
  SongBookArtist artist;
  std::vector<std::pair<std::string, std::string>> titles;  // folded title, line
};

std::vector<ArtistGroup> groupsOf(const std::vector<SongBookSong>& songs) {
  std::vector<ArtistGroup> groups;
  for (const SongBookSong& song : songs) {
    std::string folded = foldedForSearch(song.artist);
    // An artist whose songs are not adjacent forms two groups.
    if (groups.empty() || groups.back().folded != folded) groups.push_back({std::move(folded), {song.artist, {}}, {}});
    groups.back().titles.emplace_back(foldedForSearch(song.title), titleLine(song));
  }
  for (ArtistGroup& group : groups) {
    std::stable_sort(group.titles.begin(), group.titles.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [key, line] : group.titles) group.artist.titles.push_back(std::move(line));
  }
  return groups;
}

}  // namespace

std::vector<SongBookSection> songBookSections(const std::vector<SongBookSong>& songs) {
  std::vector<SongBookSection> sections;
  std::map<std::string, std::size_t> sectionOf;
  SongBookSection others{"#", {}};
  for (ArtistGroup& group : groupsOf(songs)) {
    const std::string heading = headingOf(group.folded);
    if (heading == "#") {
      others.artists.push_back(std::move(group.artist));
      continue;
    }
    const auto [at, added] = sectionOf.emplace(heading, sections.size());
    if (added) sections.push_back({heading, {}});
    sections[at->second].artists.push_back(std::move(group.artist));
  }
  if (!others.artists.empty()) sections.push_back(std::move(others));
  return sections;
}

}  // namespace melvo
