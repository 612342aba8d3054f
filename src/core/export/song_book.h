#pragma once

#include <string>
#include <vector>

namespace melvo {

// A song as the song book lists it (UTF-8 texts).
struct SongBookSong {
  std::string artist;
  std::string title;
  std::string language;
  std::string year;
};

struct SongBookArtist {
  std::string name;                 // empty for songs without an artist
  std::vector<std::string> titles;  // each with "(language, year)" where known
};

struct SongBookSection {
  std::string heading;  // "A" to "Z", or "#"
  std::vector<SongBookArtist> artists;
};

// Songs, given in artist order, under letter headings: A to Z by the first
// letter of the artist (letter case and accents aside), "#" last for the
// rest. An artist's songs stay together, their titles in alphabetical
// order.
std::vector<SongBookSection> songBookSections(const std::vector<SongBookSong>& songs);

}  // namespace melvo
