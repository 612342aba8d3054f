/*
 * Rewrites a checked song so that its fixable findings are mended. fixSong reopens the file,
 * compares it with the stamp from the check, and reads it whole up to kMaxCheckedSongBytes.
 * fixedBytes decodes the text, edits header lines through setTagValue and removeTagLine, and
 * encodes the result. headerLines and tagLine find header lines the way the header rules do. Every
 * RuntimeError becomes the reason of a SongFix instead of leaving fixSong.
 */
#include "library/song_fix.h"

#include <algorithm>

#include "common/runtime_error.h"
#include "common/text_codec.h"
#include "library/file_system.h"
#include "library/song_header.h"
#include "ui/song_text_file.h"

namespace melvo {
namespace {

// Offsets into the decoded text; next - start - length is the size of the line break: 2, 1, or 0
// for a last line with no break.
struct Line {
  std::size_t start;
  std::size_t length;  // without the line break
  std::size_t next;    // where the next line starts
};

// The header's lines: from the top, while they begin with "#".
std::vector<Line> headerLines(const std::string& text) {
  std::vector<Line> lines;
  for (std::size_t start = 0; start < text.size() && text[start] == '#';) {
    const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    // Example: for "#A:b\r\n#B" the first line has start 0, length 4 and next 6, and the last
    // line's next is text.size(); a line not beginning with "#" ends the header.
    const std::size_t next = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : end < text.size() ? 1 : 0);
    lines.push_back({start, end - start, next});
    start = next;
  }
  return lines;
}

// The first header line of a tag, as the header rules find it.
const Line* tagLine(const std::string& text, const std::vector<Line>& lines, const std::string& tag) {
  // Only the tag's leading characters are compared, case-sensitively, and the first matching line
  // wins.
  const auto found = std::find_if(lines.begin(), lines.end(),
                                  [&](const Line& line) { return text.compare(line.start, tag.size(), tag) == 0; });
  return found == lines.end() ? nullptr : &*found;
}

// The tag's value, blanks around it aside, becomes value.
void setTagValue(std::string& text, const std::string& tag, const std::string& value) {
  const std::vector<Line> lines = headerLines(text);
  const Line* line = tagLine(text, lines, tag);
  if (line == nullptr) return;
  const std::string_view whole(text.data() + line->start, line->length);
  const std::size_t colon = whole.find(':');
  if (colon == std::string_view::npos) return;
  // Only the text between the value's first and last non-blank is replaced, so the blanks around
  // it stay; a line whose value is all blanks, or which has no ":", is left unchanged.
  const std::size_t first = whole.find_first_not_of(" \t", colon + 1);
  if (first == std::string_view::npos) return;
  const std::size_t last = whole.find_last_not_of(" \t");
  text.replace(line->start + first, last + 1 - first, value);
}

void removeTagLine(std::string& text, const std::string& tag) {
  const std::vector<Line> lines = headerLines(text);
  // The line is erased together with its break, so the following line moves up into its place.
  if (const Line* line = tagLine(text, lines, tag)) text.erase(line->start, line->next - line->start);
}

bool has(const std::vector<Finding>& findings, Problem problem) {
  return std::any_of(findings.begin(), findings.end(), [problem](const Finding& f) { return f.problem == problem; });
}

// The bytes the song is to hold, or a RuntimeError saying why it cannot be
// mended.
std::string fixedBytes(const std::string& bytes, const std::vector<Finding>& findings) {
  const TextEncoding encoding = songEncoding(bytes);
  std::string text = decodeAs(bytes, encoding);
  const bool toUtf8 = has(findings, Problem::EncodingLegacy) || has(findings, Problem::EncodingBom) ||
                      has(findings, Problem::EncodingTag) || has(findings, Problem::EncodingDouble);
  // Text that does not come back unchanged from encoding as UTF-8 cannot be stored as UTF-8, so
  // the fix is refused before anything is edited.
  if (toUtf8 && encodeText(text, TextEncoding::Utf8) != text) {
    throw RuntimeError(err::InvalidArgument, "it holds bytes that " + encodingName(encoding) +
                                                 " cannot decode, so it cannot be stored as valid UTF-8");
  }
  for (const Finding& finding : findings) {
    // Case fixes are made on the decoded text, before any change of encoding, so they apply on
    // both paths below.
    if (finding.problem == Problem::MediaCase && finding.fixable()) setTagValue(text, finding.tag, finding.fixedValue);
  }
  // With no encoding finding the song keeps its own encoding, and only the case fixes change its
  // bytes.
  if (!toUtf8) return encodeText(text, encoding);
  removeTagLine(text, "#ENCODING");
  // For doubled text, encoding the decoded text back as Windows-1252 gives the bytes that were
  // encoded once, and these are the UTF-8 result.
  if (has(findings, Problem::EncodingDouble)) text = encodeText(text, TextEncoding::Windows1252);
  return text;
}

}  // namespace

SongFix fixSong(const std::string& path, const FileStamp& stamp, const std::vector<Finding>& findings,
                const std::tm& localTime) {
  try {
    TextStream stream = fileSystem().OpenTextFile(path);
    const FileStamp now = stream.Stamp();
    // Only size and modification time are compared; a mismatch means the findings may no longer
    // describe the file, so nothing is read or written.
    if (now.size != stamp.size || now.modifiedNs != stamp.modifiedNs) {
      return {false, "it changed on disk since it was checked"};
    }
    const std::string bytes = stream.ReadAll(kMaxCheckedSongBytes);
    stream.Close();
    const std::string fixed = fixedBytes(bytes, findings);
    // Bytes that would come out the same are not saved, so no backup or replacement is made.
    if (fixed == bytes) return {false, "nothing in it needed to change"};
    SaveSongFile(path, fixed, localTime);
    return {true, {}};
  } catch (const RuntimeError& failure) {
    // Failures from opening, reading, encoding and saving all end up here as the reason.
    return {false, failure.description()};
  }
}

}  // namespace melvo
