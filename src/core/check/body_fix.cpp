/*
 * Mends a song's text for the fixable body findings with one rewrite per kind of fault, each
 * parsing again the text it is given so it sees what earlier rewrites changed. Rewrites that
 * change numbers inside lines collect byte-range replacements in Edits and apply them from the
 * end, so offsets taken from the unedited text stay right. Rewrites that drop lines erase them
 * last first for the same reason. mendBody runs the rewrites in a fixed order and throws when the
 * notes played differ from those of the text it was given.
 */
#include "core/check/body_fix.h"

#include <algorithm>
#include <map>

#include "core/base/runtime_error.h"
#include "core/check/detail_text.h"
#include "core/song/song_body.h"
#include "core/song/song_header.h"

namespace melvo {
namespace {

// A problem is chosen when any finding of it is fixable; how many there are makes no difference.
bool chosen(const std::vector<Finding>& findings, Problem problem) {
  return std::any_of(findings.begin(), findings.end(),
                     [problem](const Finding& f) { return f.problem == problem && f.fixable(); });
}

// The header lines of a tag, last first, so that erasing them keeps the
// places of the others.
std::vector<TextLine> tagLinesLastFirst(std::string_view text, std::string_view tag) {
  const std::vector<TextLine> lines = textLines(text);
  std::vector<TextLine> found;
  for (std::size_t i = headerLineCount(text, lines); i-- > 0;) {
    if (isLineOfTag(lineText(text, lines[i]), tag)) found.push_back(lines[i]);
  }
  return found;
}

// Replacements of parts of a text, made from the last to the first.
class Edits {
 public:
  // Keyed by start, so a second replace at the same start overwrites the first; ranges must not
  // overlap, since each is applied at its offsets in the unedited text.
  void replace(std::size_t from, std::size_t to, std::string with) { m_edits[from] = {to, std::move(with)}; }
  void applyTo(std::string& text) const {
    // Going from the greatest start down, each replacement shifts only text after every edit still
    // to be applied.
    for (auto edit = m_edits.rbegin(); edit != m_edits.rend(); ++edit) {
      text.replace(edit->first, edit->second.first - edit->first, edit->second.second);
    }
  }

 private:
  std::map<std::size_t, std::pair<std::size_t, std::string>> m_edits;
};

std::string withoutLegacyBreakNumbers(std::string text) {
  const SongBody song = readSongBody(text);
  // Only absolute timing is touched, as the check flags second numbers only then.
  if (song.relative) return text;
  Edits edits;
  for (const BodyLine& line : song.body) {
    if (line.kind != BodyLineKind::Break || line.numberCount != 2) continue;
    const BeatNumber& beat = line.numbers[0];
    const BeatNumber& second = line.numbers[1];
    // Removes from the end of the beat number through the end of the second number, the space
    // between included: numbers at offsets 2 (length 2) and 5 (length 1) give the range 4 to 6,
    // turning "- 12 3" into "- 12".
    edits.replace(beat.offset + beat.length, second.offset + second.length, {});
  }
  edits.applyTo(text);
  return text;
}

std::string withoutRepeatedBreaks(std::string text) {
  const SongBody song = readSongBody(text);
  if (song.relative) return text;
  std::map<int, const BodyLine*> last;
  std::vector<TextLine> repeated;
  for (const BodyLine& line : song.body) {
    if (!line.isTimed()) continue;
    // A reference into the map, so assigning before updates the voice's last timed line.
    const BodyLine*& before = last[line.voice];
    if (line.kind == BodyLineKind::Break && before && before->kind == BodyLineKind::Break)
      repeated.push_back(line.place);
    before = &line;
  }
  // Erased from the last found to the first, so the places of earlier lines stay valid.
  for (auto line = repeated.rbegin(); line != repeated.rend(); ++line) eraseLine(text, *line);
  return text;
}

// Each voice's notes and breaks, sorted by beat, take the places its notes
// and breaks had; equal beats keep their order.
std::string sortedByBeat(const std::string& text) {
  const SongBody song = readSongBody(text);
  if (song.relative) return text;
  // Each voice's timed lines in text order; the places they occupy are refilled with the same
  // lines sorted by beat.
  std::map<int, std::vector<const BodyLine*>> voices;
  for (const BodyLine& line : song.body) {
    if (line.isTimed()) voices[line.voice].push_back(&line);
  }
  std::map<std::size_t, const BodyLine*> moved;  // by the place it moves to
  for (auto& [voice, lines] : voices) {
    std::vector<const BodyLine*> sorted = lines;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const BodyLine* a, const BodyLine* b) { return a->beat < b->beat; });
    // The i-th place of the voice in text order receives the i-th line by beat: beats 8, 4, 6 at
    // places A, B, C become 4 at A, 6 at B and 8 at C.
    for (std::size_t i = 0; i < lines.size(); ++i) moved[lines[i]->place.start] = sorted[i];
  }
  std::string result;
  result.reserve(text.size());
  // Moved lines take another line's bytes and the rest keep theirs, but each place keeps its own
  // line-break bytes, so no line break moves.
  for (const TextLine& line : song.lines) {
    const auto into = moved.find(line.start);
    result += lineText(text, into == moved.end() ? line : into->second->place);
    result.append(text, line.end(), line.next - line.end());
  }
  return result;
}

std::string withEndMark(std::string text) {
  const SongBody song = readSongBody(text);
  if (song.end) return text;
  const auto last = std::find_if(song.body.rbegin(), song.body.rend(), [](const BodyLine& l) { return l.isTimed(); });
  // A body with no timed line gets no end mark.
  if (last == song.body.rend()) return text;
  const std::string lineBreak = lineBreakOf(text);
  // After a line with a break, E and a break are inserted; at the very end of the text a break and
  // then E are appended, so no trailing break is added.
  if (last->place.hasBreak()) {
    text.insert(last->place.next, "E" + lineBreak);
  } else {
    text.insert(last->place.end(), lineBreak + "E");
  }
  return text;
}

}  // namespace

std::string withNewDuetTags(std::string text) {
  // P2 is handled before P1, and each only when its new tag is absent, so a song that already has
  // #P1 keeps its #DUETSINGERP1 lines.
  for (const char voice : {'2', '1'}) {
    const std::string tag = std::string("#P") + voice;
    if (!tagLinesLastFirst(text, tag).empty()) continue;
    for (const TextLine& line : tagLinesLastFirst(text, "#DUETSINGERP" + std::string(1, voice))) {
      // Replaces the name up to the first colon with the new tag, keeping the colon and value; the
      // lines come last first, so earlier starts still hold after the length changes.
      text.replace(line.start, lineText(text, line).find(':'), tag);
    }
  }
  return text;
}

std::string withAbsoluteTiming(std::string text) {
  const SongBody song = readSongBody(text);
  if (!song.relative) return text;
  Edits edits;
  for (const BodyLine& line : song.body) {
    if (!line.isTimed()) continue;
    const BeatNumber& first = line.numbers[0];
    // A break keeps one number, its beat.
    const BeatNumber& last = line.kind == BodyLineKind::Break ? line.numbers[line.numberCount - 1] : first;
    // Replaced with the line's beat as read, so a relative number becomes its absolute beat; a
    // note has only its first number replaced.
    edits.replace(first.offset, last.offset + last.length, std::to_string(line.beat));
  }
  edits.applyTo(text);
  // #RELATIVE lines are erased after the number edits, since erasing first would shift the offsets
  // the edits hold.
  for (const TextLine& line : tagLinesLastFirst(text, "#RELATIVE")) eraseLine(text, line);
  return text;
}

std::string mendBody(std::string text, const std::vector<Finding>& findings) {
  const std::string before = text;
  // Each fix works on the result of the one before; sorting follows the break fixes, and the end
  // mark comes last so it follows the last line as sorted.
  if (chosen(findings, Problem::DuetMarkers)) text = withNewDuetTags(std::move(text));
  if (chosen(findings, Problem::Relative)) text = withAbsoluteTiming(std::move(text));
  if (chosen(findings, Problem::BreakLegacy)) text = withoutLegacyBreakNumbers(std::move(text));
  if (chosen(findings, Problem::BreakInside)) text = withoutRepeatedBreaks(std::move(text));
  if (chosen(findings, Problem::NoteOrder)) text = sortedByBeat(text);
  if (chosen(findings, Problem::EndMissing)) text = withEndMark(std::move(text));
  // Compared with the text as given, so if any chosen fix changes what plays, the whole mend fails
  // and no partly mended text is returned.
  if (playedNotes(text) != playedNotes(before)) {
    throw RuntimeError(err::InvalidArgument, detailText(DetailText::PlaysOtherwise));
  }
  return text;
}

}  // namespace melvo
