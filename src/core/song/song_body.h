#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/song/song_lines.h"

namespace melvo {

// The body of a song: every line after the header. A note is a type
// (":" normal, "*" golden, "F" freestyle, "R" rap, "G" golden rap), then its
// start beat, length and pitch (0 is middle C), then its text; a break is
// "-" and a beat; "E" ends the song; "P1" to "P9" start a voice's notes.
enum class BodyLineKind : std::uint8_t { Note, Break, End, Voice, Empty, Other };

// A number of a note or a break, as it stands in the text.
struct BeatNumber {
  std::size_t offset = 0;  // in the text
  std::size_t length = 0;
  long long value = 0;
};

struct BodyLine {
  BodyLineKind kind = BodyLineKind::Other;
  std::size_t number = 0;  // in the file, from 1
  TextLine place;
  int voice = 0;  // 0 before any voice marker; the marker's voice after one
  // A note's start, length and pitch, a break's beat (and the obsolete
  // second number where it has one), or a marker's voice.
  std::array<BeatNumber, 3> numbers{};
  std::size_t numberCount = 0;
  // Where a note starts or a break stands, relative timing resolved.
  long long beat = 0;
  // Where a note's text starts, after the one blank that ends its pitch.
  std::size_t textStart = 0;

  long long length() const { return numbers[1].value; }
  long long pitch() const { return numbers[2].value; }
  bool isTimed() const { return kind == BodyLineKind::Note || kind == BodyLineKind::Break; }
};

struct SongBody {
  std::vector<TextLine> lines;  // every line of the file
  std::size_t headerLines = 0;
  // The lines from the first after the header to the end mark, or to the
  // last line where there is none.
  std::vector<BodyLine> body;
  std::optional<std::size_t> end;     // the end mark's place in body
  std::size_t firstLineAfterEnd = 0;  // a line with text after the end mark, by number; 0: none
  bool relative = false;              // #RELATIVE:YES
  bool usesVoices = false;
};

// Reads a song's text (UTF-8); nothing about it fails.
SongBody readSongBody(std::string_view text);

// A note as it plays: who sings it, when, how long, how high, what.
struct PlayedNote {
  int voice;
  long long beat;
  long long length;
  long long pitch;
  char type;
  std::string_view text;
  auto operator<=>(const PlayedNote&) const = default;
};

// The song's notes in the order they play, by voice and beat.
std::vector<PlayedNote> playedNotes(std::string_view text);

}  // namespace melvo
