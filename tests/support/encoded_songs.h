#pragma once

#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace melvo::test {

// Song files as real libraries hold them, each in its own encoding, with
// the artist and title a reader must see (UTF-8).
struct EncodedSong {
  std::string name;  // below the folder
  std::string bytes;
  std::string artist;
  std::string title;
};

// CP865 and KOI8-R songs naming their encoding, a UTF-8 song whose
// byte-order mark outweighs the name it gives, one naming an encoding no
// one knows, UTF-16 songs of either byte order, and a UTF-8 header with a
// Windows-1252 byte in the lyrics below it.
std::vector<EncodedSong> encodedSongs();

// Writes them into folder/songs/ and returns them.
std::vector<EncodedSong> writeEncodedSongs(const TempFolder& folder);

}  // namespace melvo::test
