/*
 * Checks a parsed song body and turns each kind of fault into findings. checkTiming walks the body
 * keeping one VoiceState per voice and feeds faults into one Faults collector per problem, so a
 * fault repeated on many lines becomes one finding with its first line and a count. It reports the
 * collectors in a fixed problem order and then adds a pitch-range finding per voice. checkEnd
 * reports a missing end mark or text after it, and checkBody runs timing, end and timing-tag
 * checks in that order on the same parsed body.
 */
#include "core/check/body_check.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "core/check/detail_text.h"
#include "core/check/timing_tags_check.h"
#include "core/song/song_body.h"

namespace melvo {
namespace {

// Lines with the same fault, told as one finding.
class Faults {
 public:
  // Faults are keyed by their text, so the same text on several lines is one entry. Only the first
  // add of a text keeps its line and fix; later adds only raise the count.
  void add(std::size_t line, std::string what, std::string fix = {}) {
    Fault& fault = m_faults[what];
    if (fault.count++ == 0) {
      fault.line = line;
      fault.fix = std::move(fix);
    }
  }
  void report(Problem problem, std::vector<Finding>& findings, const std::string& tag = {}) const {
    std::vector<std::pair<std::string, Fault>> ordered(m_faults.begin(), m_faults.end());
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return a.second.line < b.second.line; });
    for (const auto& [what, fault] : ordered) {
      const std::string line = std::to_string(fault.line);
      findings.emplace_back(problem, tag,
                            fault.count > 1
                                ? detailText(DetailText::LineAndMore, {line, std::to_string(fault.count - 1), what})
                                : detailText(DetailText::Line, {line, what}),
                            fault.fix);
    }
  }

 private:
  struct Fault {
    std::size_t line = 0;
    std::size_t count = 0;
    std::string fix;
  };
  std::map<std::string, Fault> m_faults;
};

// The state of one voice as its lines go by.
struct VoiceState {
  // Both pointers point into song.body, so they stay valid only while that body lives; lastNote
  // stays null until the voice's first note.
  const BodyLine* lastNote = nullptr;
  const BodyLine* last = nullptr;  // the last note or break
  // lowest and highest mean something only once lastNote is set, since the first note sets both.
  long long lowest = 0;
  long long highest = 0;
  std::size_t firstNote = 0;  // its line number
};

// Lines of kind Other count as unknown lines; other untimed lines are skipped. Every timed line
// that is not a note is handled as a break here.
void checkTiming(const SongBody& song, std::vector<Finding>& findings) {
  Faults order, overlap, length, breaks, legacy, lines;
  std::map<int, VoiceState> voices;
  // Where each voice's last note is, to tell breaks after it.
  std::map<int, std::size_t> lastNoteLine;
  for (const BodyLine& line : song.body) {
    if (line.kind == BodyLineKind::Note) lastNoteLine[line.voice] = line.number;
  }
  // In relative timing the fix text stays empty, so the order finding names no mend.
  const std::string sortFix = song.relative ? "" : "sorts each voice by beat";
  for (const BodyLine& line : song.body) {
    if (line.kind == BodyLineKind::Other) lines.add(line.number, detailText(DetailText::UnknownLine));
    if (!line.isTimed()) continue;
    VoiceState& voice = voices[line.voice];
    // Order is compared with the last note or break of the same voice only, so voices may
    // interleave freely in the text.
    if (voice.last && line.beat < voice.last->beat)
      order.add(line.number, detailText(DetailText::BeatBeforeAbove), sortFix);
    if (line.kind == BodyLineKind::Note) {
      if (line.length() <= 0) length.add(line.number, detailText(DetailText::NoteWithoutLength));
      // A note overlaps when its start lies in [previous beat, previous beat + length): after a
      // note at beat 10 of length 4, a note at 12 overlaps but one at 14 does not. A start before
      // the previous note is left to the order check.
      if (voice.lastNote && line.beat >= voice.lastNote->beat &&
          line.beat < voice.lastNote->beat + voice.lastNote->length()) {
        overlap.add(line.number, detailText(DetailText::NoteOverlaps));
      }
      // The first note of a voice sets both bounds instead of comparing with the zero defaults.
      voice.lowest = voice.lastNote ? std::min(voice.lowest, line.pitch()) : line.pitch();
      voice.highest = voice.lastNote ? std::max(voice.highest, line.pitch()) : line.pitch();
      if (!voice.lastNote) voice.firstNote = line.number;
      voice.lastNote = &line;
    } else {
      // Only the first matching case is told for a break, so a repeated break that also lies
      // inside a note is told as repeated.
      if (voice.last && voice.last->kind == BodyLineKind::Break) {
        breaks.add(line.number, detailText(DetailText::BreakAfterBreak),
                   song.relative ? "" : "drops the repeated break");
      } else if (!voice.lastNote) {
        breaks.add(line.number, detailText(DetailText::BreakBeforeFirstNote));
      } else if (line.number > lastNoteLine[line.voice]) {
        breaks.add(line.number, detailText(DetailText::BreakAfterLastNote));
      } else if (line.beat >= voice.lastNote->beat && line.beat < voice.lastNote->beat + voice.lastNote->length()) {
        breaks.add(line.number, detailText(DetailText::BreakInsideNote));
      }
      // In relative timing a second number is not flagged at all.
      if (line.numberCount == 2 && !song.relative)
        legacy.add(line.number, detailText(DetailText::BreakSecondNumber), "drops it");
    }
    // Set for notes and breaks alike, so the order and repeated-break checks see the previous
    // timed line of the voice.
    voice.last = &line;
  }
  // This call order sets the order of the findings, whatever order the faults were met in.
  lines.report(Problem::BodyLine, findings);
  length.report(Problem::NoteLength, findings);
  order.report(Problem::NoteOrder, findings);
  overlap.report(Problem::NoteOverlap, findings);
  breaks.report(Problem::BreakInside, findings);
  legacy.report(Problem::BreakLegacy, findings);
  Faults octave;
  for (const auto& [number, voice] : voices) {
    // A voice is told only when all its pitches lie at or above 24 or all at or below -24: lowest
    // 30 and highest 40 is told, lowest 10 and highest 40 is not. Voices without notes are
    // skipped.
    if (!voice.lastNote || (voice.lowest < 24 && voice.highest > -24)) continue;
    const std::string lowest = std::to_string(voice.lowest), highest = std::to_string(voice.highest);
    // Voice 0 gets the text without a voice number; any other voice names its number.
    octave.add(voice.firstNote,
               number == 0 ? detailText(DetailText::PitchesOff, {lowest, highest})
                           : detailText(DetailText::VoicePitchesOff, {std::to_string(number), lowest, highest}));
  }
  octave.report(Problem::PitchOctave, findings);
}

// A missing end is told only when the body has a timed line, and the finding points at the last
// one.
void checkEnd(const SongBody& song, std::vector<Finding>& findings) {
  // A file without notes is no song to end.
  const auto lastTimed =
      std::find_if(song.body.rbegin(), song.body.rend(), [](const BodyLine& l) { return l.isTimed(); });
  if (!song.end && lastTimed != song.body.rend()) {
    findings.emplace_back(
        Problem::EndMissing, std::string(),
        detailText(DetailText::Line, {std::to_string(lastTimed->number), detailText(DetailText::NoEnd)}),
        "adds E after the last note");
  }
  // Only a positive line number is told; zero means nothing follows the end mark.
  if (song.firstLineAfterEnd > 0) {
    findings.emplace_back(
        Problem::AfterEnd, std::string(),
        detailText(DetailText::Line, {std::to_string(song.firstLineAfterEnd), detailText(DetailText::TextAfterEnd)}));
  }
}

}  // namespace

void checkBody(std::string_view text, std::vector<Finding>& findings) {
  const SongBody song = readSongBody(text);
  checkTiming(song, findings);
  checkEnd(song, findings);
  // The timing tags check gets the raw text as well as the parsed body, and its findings come
  // after the timing and end findings.
  checkTimingTags(text, song, findings);
}

}  // namespace melvo
