/*
 * Parses the body of a song's text. The text is split into lines and the lines starting with "#"
 * are counted as the header. Each later line, up to the end mark, is sorted into a note, break,
 * end mark, voice marker, empty line or other line, and each number's offset and length in the
 * text are kept. After the end mark only the first line with text is looked for. resolveBeats then
 * gives every line its voice and every timed line its beat, and playedNotes sorts the notes from
 * that.
 */
#include "core/song/song_body.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "core/base/ascii.h"
#include "core/song/song_header.h"

namespace melvo {
namespace {

// The first character of a note line; readLine checks line[0] against these.
constexpr std::string_view kNoteTypes = ":*FRG";
// More digits than this are no beat or pitch a song can mean.
constexpr std::size_t kMaxDigits = 9;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Reads blanks, then an integer with an optional "-", from at; moves at past it.
std::optional<BeatNumber> readNumber(std::string_view line, std::size_t& at, std::size_t lineStart) {
  while (at < line.size() && isBlank(line[at])) ++at;
  // The span starts at the "-", so offset and length cover the sign: reading " -12" gives length 3
  // and value -12.
  const std::size_t begin = at;
  if (at < line.size() && line[at] == '-') ++at;
  const std::size_t digits = at;
  long long value = 0;
  while (at < line.size() && line[at] >= '0' && line[at] <= '9') {
    // A tenth digit fails the whole number, so value stays below 10^9: "1234567890" gives nothing.
    if (at - digits == kMaxDigits) return std::nullopt;
    value = value * 10 + (line[at++] - '0');
  }
  // A lone "-" or no digit at all is no number.
  if (at == digits) return std::nullopt;
  return BeatNumber{lineStart + begin, at - begin, line[begin] == '-' ? -value : value};
}

bool onlyBlanksFrom(std::string_view line, std::size_t at) {
  // When at equals the line's size the range is empty and the answer is true.
  return std::all_of(line.begin() + static_cast<std::ptrdiff_t>(at), line.end(), isBlank);
}

void readNote(std::string_view line, std::size_t lineStart, BodyLine& parsed) {
  // Position 0 holds the note type or the "-", so numbers start at 1.
  std::size_t at = 1;
  for (std::size_t i = 0; i < 3; ++i) {
    const std::optional<BeatNumber> number = readNumber(line, at, lineStart);
    // The line stays Other; numbers already stored stay, but numberCount stays 0.
    if (!number) return;
    parsed.numbers[i] = *number;
  }
  // The text follows the one blank after the pitch.
  if (at < line.size() && !isBlank(line[at])) return;
  parsed.numberCount = 3;
  // Exactly one blank is skipped, so further blanks belong to the text. With ": 0 4 5 la" at
  // lineStart 100, at is 7 after the pitch and textStart is 108, the "l". A pitch at the line's
  // end gives empty text.
  parsed.textStart = lineStart + std::min(at + 1, line.size());
  parsed.kind = BodyLineKind::Note;
}

void readBreak(std::string_view line, std::size_t lineStart, BodyLine& parsed) {
  std::size_t at = 1;
  const std::optional<BeatNumber> beat = readNumber(line, at, lineStart);
  if (!beat) return;
  parsed.numbers[0] = *beat;
  parsed.numberCount = 1;
  if (!onlyBlanksFrom(line, at)) {
    const std::optional<BeatNumber> second = readNumber(line, at, lineStart);
    // A bad or trailing-text second number leaves the line Other, though numberCount is already 1.
    if (!second || !onlyBlanksFrom(line, at)) return;
    parsed.numbers[1] = *second;
    parsed.numberCount = 2;
  }
  parsed.kind = BodyLineKind::Break;
}

BodyLine readLine(std::string_view text, const TextLine& place, std::size_t number) {
  BodyLine parsed;
  parsed.place = place;
  parsed.number = number;
  const std::string_view line = lineText(text, place);
  // An empty line counts as blank, so the checks below can read line[0].
  if (onlyBlanksFrom(line, 0)) {
    parsed.kind = BodyLineKind::Empty;
  } else if (kNoteTypes.find(line[0]) != std::string_view::npos) {
    readNote(line, place.start, parsed);
  } else if (line[0] == '-') {
    readBreak(line, place.start, parsed);
  } else if (line[0] == 'E' && onlyBlanksFrom(line, 1)) {
    parsed.kind = BodyLineKind::End;
  } else if (line.size() >= 2 && line[0] == 'P' && line[1] >= '1' && line[1] <= '9' && onlyBlanksFrom(line, 2)) {
    parsed.kind = BodyLineKind::Voice;
    parsed.voice = line[1] - '0';
  }
  return parsed;
}

bool isRelative(std::string_view text, const std::vector<TextLine>& lines, std::size_t headerLines) {
  for (std::size_t i = 0; i < headerLines; ++i) {
    const std::string_view line = lineText(text, lines[i]);
    // The first #RELATIVE header line decides (tag in any case); its value is trimmed of blanks
    // and compared in lower case.
    if (isLineOfTag(line, "#RELATIVE")) return asciiLower(tagLineValue(line)) == "yes";
  }
  return false;
}

// Each voice's beats: as written, or in relative timing from the voice's
// base, which each break moves on by its second number (by its first where
// it has only one).
void resolveBeats(SongBody& song) {
  // Each voice's base starts at 0 when operator[] first meets it.
  std::map<int, long long> base;
  int voice = 0;
  for (BodyLine& line : song.body) {
    if (line.kind == BodyLineKind::Voice) voice = line.voice;
    // Every line takes the voice of the last marker above it, or 0.
    line.voice = voice;
    if (!line.isTimed()) continue;
    long long& from = base[voice];
    // In relative timing, ": 4 2 0" then "- 8 12" then ": 2 1 0" gives beats 4, 8 and 14, because
    // the break moves the base to 12.
    line.beat = (song.relative ? from : 0) + line.numbers[0].value;
    if (song.relative && line.kind == BodyLineKind::Break) {
      from += line.numbers[line.numberCount - 1].value;
    }
  }
}

}  // namespace

SongBody readSongBody(std::string_view text) {
  SongBody song;
  song.lines = textLines(text);
  song.headerLines = headerLineCount(text, song.lines);
  song.relative = isRelative(text, song.lines, song.headerLines);
  for (std::size_t i = song.headerLines; i < song.lines.size(); ++i) {
    // Once the end mark is read, no more lines go into body; firstLineAfterEnd is the 1-based
    // number of the first line after it that is not blank.
    if (song.end) {
      if (!onlyBlanksFrom(lineText(text, song.lines[i]), 0)) {
        song.firstLineAfterEnd = i + 1;
        break;
      }
      continue;
    }
    BodyLine& line = song.body.emplace_back(readLine(text, song.lines[i], i + 1));
    if (line.kind == BodyLineKind::End) song.end = song.body.size() - 1;
    song.usesVoices = song.usesVoices || line.kind == BodyLineKind::Voice;
  }
  // Runs after every body line is read, because beats depend on all earlier markers and breaks.
  resolveBeats(song);
  return song;
}

std::vector<PlayedNote> playedNotes(std::string_view text) {
  const SongBody song = readSongBody(text);
  std::vector<PlayedNote> notes;
  for (const BodyLine& line : song.body) {
    if (line.kind != BodyLineKind::Note) continue;
    // The type is the line's first character, and the text runs from textStart to place.end().
    notes.push_back({line.voice, line.beat, line.length(), line.pitch(), text[line.place.start],
                     text.substr(line.textStart, line.place.end() - line.textStart)});
  }
  // The sort is stable, so notes of one voice at the same beat keep their file order.
  std::stable_sort(notes.begin(), notes.end(), [](const PlayedNote& a, const PlayedNote& b) {
    return std::tie(a.voice, a.beat) < std::tie(b.voice, b.beat);
  });
  return notes;
}

}  // namespace melvo
