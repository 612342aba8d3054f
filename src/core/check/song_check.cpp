/*
 * Checks a single song file and holds the problem-kind helpers. checkSong opens the song through
 * its folder's listing and takes its stamp. When a kept check has the same stamp, only the media
 * lookups are run again and the kept findings are added. Otherwise it reads the bytes, decodes the
 * header values and checks the media, the required tags, the encoding and the body. Any
 * RuntimeError replaces all findings with one Unreadable finding. keptOf decides what can be
 * reused: it drops media findings, which depend on other files, and duplicates, which depend on
 * the whole list.
 */
#include "core/check/song_check.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/base/runtime_error.h"
#include "core/check/body_check.h"
#include "core/check/detail_text.h"
#include "core/files/file_system.h"
#include "core/files/path_text.h"
#include "core/song/song_header.h"
#include "core/text/text_codec.h"

namespace melvo {
namespace {

std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  // Text of blanks only, or empty text, trims to an empty string.
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// A positive number: digits with at most one "." or ",".
bool isPositiveNumber(std::string_view text) {
  // Examples: "120" and "1,5" pass. "0" and "0.0" fail because they have no non-zero digit.
  // "1.2.3" fails at its second separator, and "-5" fails at the sign.
  bool digits = false, separator = false, nonZero = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      digits = true;
      nonZero = nonZero || c != '0';
    } else if ((c == '.' || c == ',') && !separator) {
      separator = true;
    } else {
      return false;
    }
  }
  return digits && nonZero;
}

std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  // Using <= keeps a last empty line after a trailing break, and "\r\n" counts as one break. So
  // "a\r\nb\n" gives "a", "b" and "".
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

std::size_t undecodableBytes(std::string_view text) {
  std::size_t count = 0;
  // The characters that stand for bytes are U+10FE00 to U+10FEFF: F4 8F B8 80 to F4 8F BB BF.
  for (std::size_t at = text.find("\xF4\x8F"); at != std::string_view::npos; at = text.find("\xF4\x8F", at + 1)) {
    // The search moves on one byte at a time. A match too close to the end reads its third byte as
    // 0, which is not counted.
    const auto third = static_cast<unsigned char>(at + 2 < text.size() ? text[at + 2] : 0);
    count += third >= 0xB8 && third <= 0xBB;
  }
  return count;
}

// The song's tags by their whole name, as text, trimmed; nothing for a tag
// the header lacks. Its encoding is decided as songEncodingOf() decides it.
class SongValues {
 public:
  SongValues(const std::string& bytes, const std::string& path)
      : m_header(TextStream::FromText(bytes, path)), m_encoding(m_header.encoding()) {}
  const SongEncoding& encoding() const { return m_encoding; }
  // The raw value is decoded with the song's decided encoding before trimming; a missing tag gives
  // nothing, and an empty value gives "".
  std::optional<std::string> operator()(std::string_view tag) {
    const std::optional<std::string> value = m_header.namedTag(tag);
    if (!value) return std::nullopt;
    return trimmed(displayText(*value, m_encoding.encoding));
  }

 private:
  SongHeader m_header;
  SongEncoding m_encoding;
};

std::vector<MediaValue> mediaValues(SongValues& values) {
  std::vector<MediaValue> media;
  for (const std::string_view tag : kMediaTags) {
    std::optional<std::string> value = values(tag);
    // Empty values are left out, so they are never looked up and never kept.
    if (value && !value->empty()) media.push_back({std::string(tag), std::move(*value)});
  }
  return media;
}

SongName nameOf(SongValues& values) { return {values("#ARTIST").value_or(""), values("#TITLE").value_or("")}; }

void checkMedia(const std::string& path, FolderListings& listings, const std::vector<MediaValue>& media,
                std::vector<Finding>& findings) {
  for (const auto& [tag, value] : media) {
    const MediaLookup lookup = findMedia(listings, parentFolderOf(path), value);
    switch (lookup.outcome) {
      case MediaLookup::Outcome::Found:
        break;
      case MediaLookup::Outcome::Missing:
        findings.push_back({Problem::MediaMissing,
                            tag,
                            lookup.otherEncoding ? detailText(DetailText::MediaOtherEncoding, {value}) : value,
                            {}});
        break;
      case MediaLookup::Outcome::Outside:
        findings.push_back({Problem::MediaOutside, tag, value, {}});
        break;
      case MediaLookup::Outcome::OtherCase: {
        const std::string& real = lookup.matches.front();
        // A fixed value is set only when the match is unambiguous. With two possible spellings it
        // is empty, and fixable() is false.
        findings.push_back({Problem::MediaCase, tag, real, lookup.matches.size() == 1 ? real : ""});
        break;
      }
    }
  }
}

bool isAboutMedia(const Finding& finding) {
  return finding.problem == Problem::MediaMissing || finding.problem == Problem::MediaCase ||
         finding.problem == Problem::MediaOutside;
}

void checkTags(SongValues& values, std::vector<Finding>& findings) {
  for (const std::string_view tag : {"#TITLE", "#ARTIST", "#BPM"}) {
    const std::optional<std::string> value = values(tag);
    // The detail is the tag's own name.
    if (!value || value->empty()) findings.push_back({Problem::TagMissing, std::string(tag), std::string(tag), {}});
  }
  const std::optional<std::string> mp3 = values("#MP3");
  const std::optional<std::string> audio = values("#AUDIO");
  // Either tag is enough; a song with neither gets one finding, filed under #MP3.
  if ((!mp3 || mp3->empty()) && (!audio || audio->empty()))
    findings.push_back({Problem::TagMissing, "#MP3", "#MP3", {}});
  const std::optional<std::string> bpm = values("#BPM");
  // An empty #BPM was already reported as missing above, so only a non-empty one is tested here.
  if (bpm && !bpm->empty() && !isPositiveNumber(*bpm)) findings.push_back({Problem::BpmInvalid, "#BPM", *bpm, {}});
}

// Text of a UTF-8 file that was once read as Windows-1252 and stored as
// UTF-8 again ("CafÃ©"): as Windows-1252 its characters are the bytes of
// other valid UTF-8. Lines of plain ASCII stay as they are, so only the
// others are looked at. The detail is the first line that differs, as it
// should read.
std::optional<std::string> doubleEncodedLine(std::string_view text) {
  const auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
  if (std::all_of(text.begin(), text.end(), ascii)) return std::nullopt;
  std::optional<std::string> first;
  for (const std::string_view line : linesOf(text)) {
    if (std::all_of(line.begin(), line.end(), ascii)) continue;
    std::string once;
    try {
      // Example: "CafÃ©" as Windows-1252 gives the bytes of "Café", which are valid UTF-8, so the
      // line is reported as "Café".
      once = encodeText(line, TextEncoding::Windows1252);
    } catch (const RuntimeError&) {
      return std::nullopt;  // it holds characters Windows-1252 has not
    }
    if (!isValidUtf8(once)) return std::nullopt;
    // Later lines are still tested after the first difference is found. A single non-ASCII line
    // that does not turn into UTF-8 clears the whole finding.
    if (!first && once != line) first = std::move(once);
  }
  return first;
}

// The encoding and how it was decided, as the finding tells it.
std::string encodingDetail(const SongEncoding& decided) {
  const std::string name = encodingName(decided.encoding);
  switch (decided.origin) {
    case EncodingOrigin::ByteOrderMark:
      return detailText(DetailText::ByBom, {name});
    case EncodingOrigin::Tag:
      return detailText(DetailText::ByTag, {name});
    // When the encoding is UTF-8 by default, the detail is the bare name.
    case EncodingOrigin::Utf8:
      break;
    case EncodingOrigin::Detected:
      return detailText(DetailText::Detected, {name});
  }
  return name;
}

// Checks how the song is encoded, then its body in its text.
void checkEncodingAndBody(const std::string& bytes, const SongEncoding& decided, SongValues& values,
                          std::vector<Finding>& findings) {
  const TextEncoding encoding = decided.encoding;
  if (!isUtf8(encoding)) {
    Finding legacy{Problem::EncodingLegacy, {}, encodingDetail(decided), {}};
    legacy.encoding = encoding;
    legacy.guessed = decided.guessed();
    findings.push_back(std::move(legacy));
  }
  if (encoding == TextEncoding::Utf8WithBom)
    findings.push_back({Problem::EncodingBom, {}, detailText(DetailText::ByteOrderMark), {}});
  if (const std::optional<std::string> named = values("#ENCODING")) {
    findings.push_back({Problem::EncodingTag, "#ENCODING", *named, {}});
  }
  // Valid UTF-8 is its own text; anything else is decoded.
  const bool valid = isUtf8(encoding) && isValidUtf8(bytes);
  // Text is decoded only when the bytes cannot be used as they are.
  const std::string decoded = valid ? std::string() : decodeAs(bytes, encoding);
  const std::size_t mark = encoding == TextEncoding::Utf8WithBom ? kUtf8Bom.size() : 0;
  const std::string_view text = valid ? std::string_view(bytes).substr(mark) : std::string_view(decoded);
  // The detail is how many undecodable characters there are.
  if (const std::size_t undecodable = undecodableBytes(text); undecodable > 0) {
    findings.push_back({Problem::EncodingInvalid, {}, std::to_string(undecodable), {}});
  }
  // Double encoding is only looked for in songs read as UTF-8.
  if (isUtf8(encoding)) {
    if (const std::optional<std::string> line = doubleEncodedLine(text)) {
      findings.push_back({Problem::EncodingDouble, {}, *line, {}});
    }
  }
  checkBody(text, findings);
}

// A song opened through its folder's listing, which tells it is a file,
// or by its path when the listing has no file of its name.
TextStream openSong(const std::string& path, FolderListings& listings) {
  const std::shared_ptr<const FolderNames> names = listings.of(parentFolderOf(path));
  const std::string name = fileNameOf(path);
  const bool listed = std::any_of(names->files.begin(), names->files.end(),
                                  [&](const FolderNames::Name& file) { return file.bytes == name; });
  // The folder's handle is used only when the listing names this exact file; otherwise the song is
  // opened by its path.
  return names->folder && listed ? names->folder->openTextFile(name, path) : fileSystem().OpenTextFile(path);
}

}  // namespace

std::string_view problemId(Problem problem) { return problemKind(problem).id; }

std::string_view problemName(Problem problem) { return problemKind(problem).name; }

std::string_view problemSentence(Problem problem) { return problemKind(problem).sentence; }

std::optional<Problem> problemWithId(std::string_view id) {
  for (const ProblemKind& kind : kProblemKindTable) {
    if (kind.id == id) return kind.problem;
  }
  return std::nullopt;
}

// Kinds that are fixed to a computed value are fixable only when one was found. The encoding kinds
// are always fixable.
bool Finding::fixable() const {
  switch (problem) {
    case Problem::MediaCase:
    case Problem::NoteOrder:
    case Problem::BreakInside:
    case Problem::BreakLegacy:
    case Problem::EndMissing:
    case Problem::Relative:
    case Problem::DuetMarkers:
      return !fixedValue.empty();
    case Problem::EncodingLegacy:
    case Problem::EncodingBom:
    case Problem::EncodingTag:
    case Problem::EncodingDouble:
      return true;
    default:
      return false;
  }
}

std::optional<KeptCheck> keptOf(const CheckedSong& song) {
  KeptCheck kept{song.stamp, song.media, {}, song.name};
  for (const Finding& finding : song.findings) {
    // An unreadable song keeps nothing, so it is read again on the next check.
    if (finding.problem == Problem::Unreadable) return std::nullopt;
    if (!isAboutMedia(finding) && finding.problem != Problem::Duplicate) kept.findings.push_back(finding);
  }
  return kept;
}

CheckedSong checkSong(const std::string& path, FolderListings& listings, const KeptCheck* kept) {
  CheckedSong song{path, {}, {}, {}, {}};
  try {
    TextStream stream = openSong(path, listings);
    song.stamp = stream.Stamp();
    // An unchanged stamp skips reading the bytes. The media values are still looked up again,
    // since the files they name may have changed.
    if (kept && kept->stamp == song.stamp) {
      song.media = kept->media;
      song.name = kept->name;
      checkMedia(path, listings, song.media, song.findings);
      song.findings.insert(song.findings.end(), kept->findings.begin(), kept->findings.end());
      return song;
    }
    // The read is capped at kMaxCheckedSongBytes; going past it throws into the handler below.
    const std::string bytes = stream.ReadAll(kMaxCheckedSongBytes);
    SongValues values(bytes, path);
    song.media = mediaValues(values);
    song.name = nameOf(values);
    checkMedia(path, listings, song.media, song.findings);
    checkTags(values, song.findings);
    checkEncodingAndBody(bytes, values.encoding(), values, song.findings);
  } catch (const RuntimeError& failure) {
    // Findings gathered before the failure are replaced, and media and name are cleared, so such a
    // song takes no part in duplicates.
    song.findings = {{Problem::Unreadable, {}, failure.description(), {}}};
    song.media.clear();
    song.name = {};
  }
  return song;
}

}  // namespace melvo
