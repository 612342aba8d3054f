/*
 * Builds song libraries on disk for benchmarks: makeSongLibrary makes one folder per song under a
 * folder named by the song count, fills each with a generated song text of about 5200 bytes and
 * three media files holding only the bytes "media", and returns the library path. songCountsFrom
 * turns command-line arguments into the sizes to build.
 */
#include "song_library.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace melvo::bench {
namespace {

// Creates the file or truncates it, with mode 0644, and throws when the open fails or the write
// takes fewer bytes than given.
void writeFile(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    throw std::runtime_error("cannot write " + path);
  }
  ::close(fd);
}

std::string songText(int number) {
  const std::string n = std::to_string(number);
  std::string text = "#TITLE:Title " + n + "\r\n#ARTIST:Artist " + n +
                     "\r\n#MP3:song.mp3\r\n#COVER:cover.jpg\r\n#BACKGROUND:background.jpg\r\n#GENRE:Pop\r\n"
                     "#EDITION:Party " +
                     n + "\r\n#BPM:120\r\n#GAP:1500\r\n";
  // Notes of two beats, a line break after every eighth.
  for (int note = 0; text.size() < 5200; ++note) {
    // Each note starts three beats after the last and lasts two, so note 7 sits at beat 21 and
    // ends at 23, and the break after it reads "- 23".
    const std::string beat = std::to_string(note * 3);
    text += ": " + beat + " 2 " + std::to_string(note % 12) + " la\r\n";
    if (note % 8 == 7) text += "- " + std::to_string(note * 3 + 2) + "\r\n";
  }
  return text + "E\r\n";
}

}  // namespace

std::string makeSongLibrary(const std::string& root, int songs) {
  // The folder name carries the count, so libraries of different sizes can sit side by side under
  // one root.
  const std::string library = root + "/library-" + std::to_string(songs);
  std::filesystem::create_directory(library);
  for (int i = 0; i < songs; ++i) {
    char name[16];
    // Zero-padding to six digits, as in "/000042", keeps name order the same as creation order up
    // to 999999 songs.
    std::snprintf(name, sizeof name, "/%06d", i);
    const std::string folder = library + name;
    std::filesystem::create_directory(folder);
    writeFile(folder + "/Artist " + std::to_string(i) + " - Title.txt", songText(i));
    for (const char* media : {"/song.mp3", "/cover.jpg", "/background.jpg"}) writeFile(folder + media, "media");
  }
  return library;
}

std::vector<int> songCountsFrom(int argc, char** argv, std::vector<int> otherwise) {
  std::vector<int> sizes;
  // A non-numeric argument becomes 0 through atoi.
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  return sizes.empty() ? otherwise : sizes;
}

}  // namespace melvo::bench
