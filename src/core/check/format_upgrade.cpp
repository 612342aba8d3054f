/*
 * Turns a song's bytes into format 1.0.0 text, refusing, by throwing, any song it cannot convert
 * without changing how it plays. The bytes are decoded to UTF-8 first. A #VERSION with a newer
 * major number is refused. Then, in this order: #ENCODING lines are erased, timing is made
 * absolute, the duet tags are renamed, #AUDIO is added, and #VERSION:1.0.0 is put first; each step
 * that changes the text adds one sentence to the changes. The notes played from the decoded text
 * and from the result must match, or nothing is returned. upgradeSong runs this inside rewriteSong
 * and stores the result as UTF-8.
 */
#include "core/check/format_upgrade.h"

#include <algorithm>

#include "core/base/runtime_error.h"
#include "core/check/body_fix.h"
#include "core/check/detail_text.h"
#include "core/song/song_body.h"
#include "core/song/song_header.h"
#include "core/text/text_codec.h"

namespace melvo {
namespace {

// putVersionFirst leaves a file alone only when this exact line, followed by a line break, starts
// it.
constexpr std::string_view kVersion = "#VERSION:1.0.0";

RuntimeError refusal(const std::string& why) { return RuntimeError(err::InvalidArgument, why); }

// Only the header lines are searched, so a body line that looks like the tag never matches. The
// text is split again on each call, so the offsets stay right after an edit.
std::optional<TextLine> firstTagLine(std::string_view text, std::string_view tag) {
  const std::vector<TextLine> lines = textLines(text);
  for (std::size_t i = 0; i < headerLineCount(text, lines); ++i) {
    if (isLineOfTag(lineText(text, lines[i]), tag)) return lines[i];
  }
  return std::nullopt;
}

// Erases every header line of the tag; whether there was one.
bool eraseTagLines(std::string& text, std::string_view tag) {
  bool erased = false;
  // The search is repeated after each erase because erasing moves the later lines.
  while (const std::optional<TextLine> line = firstTagLine(text, tag)) {
    eraseLine(text, *line);
    erased = true;
  }
  return erased;
}

std::string decodedForUpgrade(const std::string& bytes, std::optional<TextEncoding> chosen,
                              std::vector<std::string>& changes) {
  const SongEncoding decided = songEncodingOf(bytes);
  // A guessed encoding that is UTF-8 goes ahead unconfirmed; a guessed legacy encoding needs
  // chosen.
  if (decided.guessed() && !isUtf8(decided.encoding) && !chosen) {
    throw refusal(detailText(DetailText::GuessedNotConfirmed, {encodingName(decided.encoding)}));
  }
  // chosen wins only over a guess. An encoding decided by a byte-order mark or by a tag is used
  // even when chosen names another one.
  const TextEncoding from = chosen && decided.guessed() ? *chosen : decided.encoding;
  std::string text = decodeAs(bytes, from);
  // Text whose UTF-8 encoding is not the text itself is refused rather than written out changed.
  if (encodeText(text, TextEncoding::Utf8) != text) {
    throw refusal(detailText(DetailText::Undecodable, {encodingName(from)}));
  }
  if (from == TextEncoding::Utf8WithBom) {
    changes.push_back("the byte-order mark is removed");
  } else if (from != TextEncoding::Utf8) {
    changes.push_back("stored as UTF-8 instead of " + encodingName(from));
  }
  return text;
}

void refuseNewerVersion(std::string_view text) {
  const std::optional<TextLine> version = firstTagLine(text, "#VERSION");
  if (!version) return;
  const std::string_view value = tagLineValue(lineText(text, *version));
  const std::size_t dot = value.find('.');
  const std::string_view major = value.substr(0, dot);
  // The major number is the text before the first "." (or the whole value). It is refused only
  // when it is all digits and above 1: "2.0.0" and "10.1" are refused, while "1.1.0" and "abc" go
  // ahead.
  if (!major.empty() && std::all_of(major.begin(), major.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
      (major.size() > 1 || major[0] > '1')) {
    throw refusal(detailText(DetailText::NewerFormat, {value}));
  }
}

void makeTimingAbsolute(std::string& text, std::vector<std::string>& changes) {
  const SongBody song = readSongBody(text);
  if (!song.relative) return;
  // Any body line of kind Other makes the song refused rather than converted.
  if (std::any_of(song.body.begin(), song.body.end(),
                  [](const BodyLine& l) { return l.kind == BodyLineKind::Other; })) {
    throw refusal(detailText(DetailText::RelativeUnknownBeats));
  }
  text = withAbsoluteTiming(std::move(text));
  changes.push_back("relative timing is made absolute");
}

void addAudioBesideMp3(std::string& text, std::vector<std::string>& changes) {
  const std::optional<TextLine> mp3 = firstTagLine(text, "#MP3");
  if (!mp3 || firstTagLine(text, "#AUDIO")) return;
  const std::string_view line = lineText(text, *mp3);
  // The value is taken from the colon on, so "#MP3:a.mp3" gives "#AUDIO:a.mp3".
  const std::string audio = "#AUDIO" + std::string(line.substr(line.find(':')));
  // The new line goes right after #MP3 and uses the file's own line break. When #MP3 ends the text
  // without a break, the break goes before the new line.
  if (mp3->hasBreak()) {
    text.insert(mp3->next, audio + lineBreakOf(text));
  } else {
    text.insert(mp3->end(), lineBreakOf(text) + audio);
  }
  changes.push_back("#AUDIO is added with the value of #MP3, which stays");
}

void putVersionFirst(std::string& text, std::vector<std::string>& changes) {
  if (text.starts_with(std::string(kVersion) + "\r") || text.starts_with(std::string(kVersion) + "\n")) return;
  // Every #VERSION line is erased first, so that exactly one is left, at the top.
  eraseTagLines(text, "#VERSION");
  text.insert(0, std::string(kVersion) + lineBreakOf(text));
  changes.push_back("#VERSION:1.0.0 becomes the first line");
}

}  // namespace

FormatUpgrade upgradeToFormat1(const std::string& bytes, std::optional<TextEncoding> chosen) {
  FormatUpgrade upgrade;
  std::string text = decodedForUpgrade(bytes, chosen, upgrade.changes);
  // This is taken after decoding, so a change of encoding alone never counts as playing
  // differently.
  const std::string before = text;
  refuseNewerVersion(text);
  if (eraseTagLines(text, "#ENCODING")) upgrade.changes.push_back("#ENCODING is removed");
  makeTimingAbsolute(text, upgrade.changes);
  if (std::string renamed = withNewDuetTags(text); renamed != text) {
    text = std::move(renamed);
    upgrade.changes.push_back("#DUETSINGERP1 and #DUETSINGERP2 are named #P1 and #P2");
  }
  addAudioBesideMp3(text, upgrade.changes);
  putVersionFirst(text, upgrade.changes);
  // This comparison guards every step above: any change to the played notes undoes the whole
  // upgrade.
  if (playedNotes(text) != playedNotes(before)) throw refusal(detailText(DetailText::UpgradePlaysOtherwise));
  upgrade.text = std::move(text);
  return upgrade;
}

SongFix upgradeSong(const std::string& path, const FileStamp& stamp, const std::tm& localTime,
                    std::optional<TextEncoding> chosen, std::vector<std::string>* changes) {
  return rewriteSong(path, stamp, localTime, [&](const std::string& bytes) {
    FormatUpgrade upgrade = upgradeToFormat1(bytes, chosen);
    // The changes are handed out only when the caller asked for them.
    if (changes) *changes = std::move(upgrade.changes);
    return SongRewrite{std::move(upgrade.text), TextEncoding::Utf8};
  });
}

}  // namespace melvo
