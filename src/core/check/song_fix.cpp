/*
 * Rewrites a song on disk to mend chosen findings. rewriteSong reads the file under the stamp the
 * check saw, hands its bytes to a change function, encodes the text that comes back, and writes it
 * only if that changes something, stays within the reading limits and decodes back to the same
 * text. fixSong supplies mendedText as that change: it decodes the bytes, sets media tag values,
 * mends the body and, for encoding findings, drops #ENCODING lines and undoes double encoding.
 * Every refusal travels as a RuntimeError and ends up as the SongFix reason.
 */
#include "core/check/song_fix.h"

#include <algorithm>

#include "core/base/runtime_error.h"
#include "core/check/body_fix.h"
#include "core/check/detail_text.h"
#include "core/files/file_system.h"
#include "core/song/song_header.h"
#include "core/song/song_lines.h"
#include "core/song/song_text_file.h"
#include "core/text/text_codec.h"

namespace melvo {
namespace {

// Keeps only the header's lines, so the tag edits below never touch the body.
std::vector<TextLine> headerLines(const std::string& text) {
  std::vector<TextLine> lines = textLines(text);
  lines.resize(headerLineCount(text, lines));
  return lines;
}

// The value of the tag's first header line, blanks around it aside, becomes
// value.
void setTagValue(std::string& text, const std::string& tag, const std::string& value) {
  const std::vector<TextLine> lines = headerLines(text);
  const auto line =
      std::find_if(lines.begin(), lines.end(), [&](const TextLine& l) { return isLineOfTag(lineText(text, l), tag); });
  if (line == lines.end()) return;
  // The value is taken to start past the tag name and the character after it. For tag "#COVER" and
  // line "#COVER: a.JPG ", first is 8 and last is 12, so the five characters "a.JPG" are replaced
  // and the blanks around them are kept. A line with no value is left as it is.
  const std::string_view whole = lineText(text, *line);
  const std::size_t colon = tag.size();
  const std::size_t first = whole.find_first_not_of(" \t", colon + 1);
  if (first == std::string_view::npos) return;
  const std::size_t last = whole.find_last_not_of(" \t");
  text.replace(line->start + first, last + 1 - first, value);
}

void removeTagLines(std::string& text, const std::string& tag) {
  const std::vector<TextLine> lines = headerLines(text);
  // Walks backwards so that erasing a line leaves the offsets of the lines still to visit valid.
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    if (isLineOfTag(lineText(text, *line), tag)) text.erase(line->start, line->next - line->start);
  }
}

bool has(const std::vector<Finding>& findings, Problem problem) {
  return std::any_of(findings.begin(), findings.end(), [problem](const Finding& f) { return f.problem == problem; });
}

RuntimeError refusal(const std::string& why) { return RuntimeError(err::InvalidArgument, why); }

// The text the song is to hold, or a RuntimeError saying why it cannot be
// mended.
SongRewrite mendedText(const std::string& bytes, const std::vector<Finding>& findings,
                       std::optional<TextEncoding> chosen) {
  const SongEncoding decided = songEncodingOf(bytes);
  // Any encoding finding means the song is stored anew as UTF-8.
  const bool toUtf8 = has(findings, Problem::EncodingLegacy) || has(findings, Problem::EncodingBom) ||
                      has(findings, Problem::EncodingTag) || has(findings, Problem::EncodingDouble);
  // A guessed legacy encoding is converted only once the user has chosen one after the preview. A
  // chosen encoding is ignored when the encoding was not guessed.
  if (toUtf8 && decided.guessed() && !isUtf8(decided.encoding) && !chosen) {
    throw refusal(detailText(DetailText::GuessedEncoding, {encodingName(decided.encoding)}));
  }
  const TextEncoding from = chosen && decided.guessed() ? *chosen : decided.encoding;
  std::string text = decodeAs(bytes, from);
  // Refuses when the decoded text would not come back unchanged as UTF-8.
  if (toUtf8 && encodeText(text, TextEncoding::Utf8) != text) {
    throw refusal(detailText(DetailText::UndecodableForUtf8, {encodingName(from)}));
  }
  for (const Finding& finding : findings) {
    // Only letter-case findings that have a value to take are applied here; body findings are left
    // to mendBody.
    if (finding.problem == Problem::MediaCase && finding.fixable()) setTagValue(text, finding.tag, finding.fixedValue);
  }
  text = mendBody(std::move(text), findings);
  // Without an encoding finding, the song keeps the encoding it was read in.
  if (!toUtf8) return {std::move(text), decided.encoding};
  removeTagLines(text, "#ENCODING");
  // Turning the text back into Windows-1252 bytes undoes the second decoding, leaving the text as
  // it was once encoded.
  if (has(findings, Problem::EncodingDouble)) text = encodeText(text, TextEncoding::Windows1252);
  return {std::move(text), TextEncoding::Utf8};
}

// A fixed song the program would then refuse to check or open is no fix.
void refuseBeyondLimits(const std::string& bytes) {
  if (bytes.size() > kMaxSongBytes) {
    throw refusal(detailText(DetailText::TooLarge, {std::to_string(bytes.size()), std::to_string(kMaxSongBytes)}));
  }
  if (const std::size_t line = longestLine(bytes); line > kMaxViewerLineBytes) {
    throw refusal(detailText(DetailText::LineTooLong, {std::to_string(line), std::to_string(kMaxViewerLineBytes)}));
  }
}

// The new bytes, read as the program reads every song, must give the text
// meant: nothing else is written.
void refuseUnlessReadBackAs(const std::string& bytes, const std::string& text) {
  if (decodeAs(bytes, songEncodingOf(bytes).encoding) != text) {
    throw refusal(detailText(DetailText::ReadsBackOther));
  }
}

}  // namespace

// The first guessed EncodingLegacy finding decides; a declared legacy encoding gives nothing.
std::optional<TextEncoding> SongToFix::guessedEncoding() const {
  for (const Finding& finding : findings) {
    if (finding.problem == Problem::EncodingLegacy && finding.guessed) return finding.encoding;
  }
  return std::nullopt;
}

SongFix fixSong(const std::string& path, const FileStamp& stamp, const std::vector<Finding>& findings,
                const std::tm& localTime, std::optional<TextEncoding> chosen) {
  return rewriteSong(path, stamp, localTime,
                     [&](const std::string& bytes) { return mendedText(bytes, findings, chosen); });
}

SongFix rewriteSong(const std::string& path, const FileStamp& stamp, const std::tm& localTime,
                    const std::function<SongRewrite(const std::string& bytes)>& change) {
  try {
    TextStream stream = fileSystem().OpenTextFile(path);
    // A song changed since the check is left alone, as its findings may no longer hold.
    if (stream.Stamp() != stamp) return {false, detailText(DetailText::ChangedOnDisk)};
    const std::string bytes = stream.ReadAll(kMaxSongBytes);
    stream.Close();
    const SongRewrite mended = change(bytes);
    const std::string fixed = encodeText(mended.text, mended.encoding);
    // Unchanged bytes are reported rather than saved, so no backup or replacement happens.
    if (fixed == bytes) return {false, detailText(DetailText::NothingToChange)};
    refuseBeyondLimits(fixed);
    refuseUnlessReadBackAs(fixed, mended.text);
    SaveSongFile(path, fixed, localTime);
    return {true, {}};
  } catch (const RuntimeError& failure) {
    return {false, failure.description()};
  }
}

}  // namespace melvo
