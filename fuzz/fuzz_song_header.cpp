// The song header reader: a song file made of the fuzzer's bytes (a UTF-16
// one when they start with its byte-order mark), read for
// every tag of the system and a fuzzed one, must give what a plain reading
// of the header rules gives, errors included, by the older rule and by the
// whole name. The scan's reader, which keeps one file open for several
// tags, must give the same, and decide the same encoding as the bytes do.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/runtime_error.h"
#include "core/files/file_system.h"
#include "core/song/song_file_tools.h"
#include "core/song/song_header.h"
#include "fuzz_check.h"
#include "support/temp_folder.h"

namespace melvo::fuzz {
namespace {

constexpr std::size_t kLimit = 255;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct Outcome {
  std::string value;
  int error = 0;  // the error number, 0 when there is none
};

bool operator==(const Outcome& a, const Outcome& b) { return a.value == b.value && a.error == b.error; }

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
    return;
  }
  static constexpr unsigned kLeadBits[] = {0, 0xC0, 0xE0, 0xF0};
  const int continuation = cp < 0x800 ? 1 : cp < 0x10000 ? 2 : 3;
  out += static_cast<char>(kLeadBits[continuation] | (cp >> (6 * continuation)));
  for (int k = continuation - 1; k >= 0; --k) out += static_cast<char>(0x80 | ((cp >> (6 * k)) & 0x3F));
}

// A byte that is no character stands for itself as U+10FE00 + the byte.
void appendByte(std::string& out, char byte) { appendUtf8(out, 0x10FE00 + static_cast<unsigned char>(byte)); }

// A song that starts with a UTF-16 byte-order mark is read as the UTF-8
// text of its first 2 * kMaxHeaderBytes + 2 bytes: pairs of units that make
// a character, other units and a last odd byte as bytes (a character that
// stands for a byte too).
std::string textOfUtf16Song(std::string_view file) {
  const bool bigEndian = file.starts_with("\xFE\xFF");
  const std::string_view units = file.substr(2, std::min(file.size(), 2 * kMaxHeaderBytes + 2) - 2);
  const auto unitAt = [&](std::size_t i) {
    const auto a = static_cast<unsigned char>(units[i]), b = static_cast<unsigned char>(units[i + 1]);
    return static_cast<char32_t>(bigEndian ? a * 256 + b : b * 256 + a);
  };
  std::string text;
  std::size_t i = 0;
  for (; i + 1 < units.size(); i += 2) {
    const char32_t unit = unitAt(i);
    const bool high = unit >= 0xD800 && unit < 0xDC00;
    const bool paired = high && i + 3 < units.size() && unitAt(i + 2) >= 0xDC00 && unitAt(i + 2) < 0xE000;
    const char32_t cp = paired ? 0x10000 + (unit - 0xD800) * 0x400 + (unitAt(i + 2) - 0xDC00) : unit;
    const std::size_t bytes = paired ? 4 : 2;
    if ((unit >= 0xD800 && unit < 0xE000 && !paired) || (cp >= 0x10FE00 && cp <= 0x10FEFF)) {
      for (std::size_t k = 0; k < bytes; ++k) appendByte(text, units[i + k]);
    } else {
      appendUtf8(text, cp);
    }
    i += bytes - 2;
  }
  if (i < units.size()) appendByte(text, units[i]);
  return text;
}

// The header: the run of lines from the first that begin with "#", after a
// byte-order mark at the very start, up to kMaxHeaderBytes. CR LF, LF and a
// lone CR each end a line.
std::vector<std::string_view> headerLinesOf(std::string_view file) {
  if (file.starts_with(kByteOrderMark)) file.remove_prefix(kByteOrderMark.size());
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  std::size_t used = 0;
  for (std::size_t i = 0; i <= file.size(); ++i) {
    const bool atEnd = i == file.size();
    if (!atEnd && file[i] != '\r' && file[i] != '\n') continue;
    if (atEnd && start == file.size()) break;
    const std::string_view line = file.substr(start, i - start);
    // Each line takes its bytes and one for its break; the header ends
    // before a line that would take it to the limit.
    used += line.size() + 1;
    if (!line.starts_with('#') || used > kMaxHeaderBytes) break;
    lines.push_back(line);
    if (!atEnd && file[i] == '\r' && i + 1 < file.size() && file[i + 1] == '\n') ++i;
    start = i + 1;
  }
  return lines;
}

// The first header line of the tag gives the text after its first ":", or
// the whole line when it has none.
Outcome expectedTagValue(const std::vector<std::string_view>& header, std::string tag) {
  if (!tag.starts_with('#')) tag.insert(0, 1, '#');
  if (tag.size() > kLimit) return {"", err::Overflow};
  for (const std::string_view line : header) {
    if (!line.starts_with(tag)) continue;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return {std::string(line)};
    if (colon + 1 > kLimit) return {"", err::Overflow};
    return {std::string(line.substr(colon + 1))};
  }
  return {};
}

// By its whole name: the first header line whose text before its first ":"
// is the tag, letter case aside, gives the text after that ":".
std::optional<std::string> expectedNamedTag(const std::vector<std::string_view>& header, const std::string& tag) {
  const auto lower = [](std::string_view text) {
    std::string folded(text);
    for (char& c : folded) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    return folded;
  };
  for (const std::string_view line : header) {
    const std::size_t colon = line.find(':');
    if (colon != std::string_view::npos && lower(line.substr(0, colon)) == lower(tag)) {
      return std::string(line.substr(colon + 1));
    }
  }
  return std::nullopt;
}

Outcome actualTagValue(const std::string& songFile, const std::string& tag) {
  try {
    return {GetTagValue(songFile, tag)};
  } catch (const RuntimeError& failure) {
    if (!failure.description().starts_with(kLibraryErrorPrefix)) {
      fail("error without the library prefix: " + failure.description());
    }
    return {"", failure.number()};
  }
}

Outcome valueFromOpenHeader(SongHeader& header, const std::string& tag) {
  try {
    return {header.tagValue(tag)};
  } catch (const RuntimeError& failure) {
    return {"", failure.number()};
  }
}

void expectSame(const Outcome& actual, const Outcome& expected, const std::string& what) {
  if (actual == expected) return;
  fail(what + ": got \"" + escaped(actual.value) + "\" error " + std::to_string(actual.error) + ", expected \"" +
       escaped(expected.value) + "\" error " + std::to_string(expected.error));
}

// A short name from the input; sometimes lengthened to either side of the
// 255-character limit by repeating its last character.
std::string fuzzedTagName(FuzzedDataProvider& input) {
  std::string name = input.ConsumeRandomLengthString(32);
  if (input.ConsumeIntegralInRange<int>(0, 7) == 0) {
    const char filler = name.empty() ? 'X' : name.back();
    name.resize(input.ConsumeIntegralInRange<std::size_t>(250, 260), filler);
  }
  return name;
}

std::vector<std::string> tagsToRead(const std::string& fuzzedName) {
  std::vector<std::string> tags = {"#ARTIST", "#TITLE", "#GENRE",      "#EDITION",
                                   "#MP3",    "#COVER", "#BACKGROUND", "#VIDEO"};
  tags.push_back(fuzzedName);
  tags.push_back(fuzzedName.starts_with('#') ? fuzzedName.substr(1) : "#" + fuzzedName);
  return tags;
}

}  // namespace
}  // namespace melvo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace melvo;
  using namespace melvo::fuzz;
  FuzzedDataProvider input(data, size);
  const std::string fuzzedName = fuzzedTagName(input);
  const std::string file = input.ConsumeRemainingBytesAsString();

  static const test::TempFolder scratch;
  const std::string songFile = scratch.write("song.txt", file);
  static const std::string missingFile = scratch.at("missing.txt");

  const bool utf16 = file.starts_with("\xFF\xFE") || file.starts_with("\xFE\xFF");
  const std::string text = utf16 ? textOfUtf16Song(file) : file;
  const std::vector<std::string_view> header = headerLinesOf(text);
  SongHeader openHeader(fileSystem().OpenTextFile(songFile));
  for (const std::string& tag : tagsToRead(fuzzedName)) {
    const Outcome expected = expectedTagValue(header, tag);
    const std::string what = "tag \"" + escaped(tag) + "\"";
    expectSame(actualTagValue(songFile, tag), expected, what);
    expectSame(valueFromOpenHeader(openHeader, tag), expected, what + " through one open header");
    if (openHeader.namedTag(tag) != expectedNamedTag(header, tag)) fail(what + " by its whole name");
  }
  if (openHeader.encoding() != songEncodingOf(file)) fail("the file's encoding differs from its bytes'");
  // A missing file reads like an empty one: nothing, unless the name is too long.
  expectSame(actualTagValue(missingFile, fuzzedName), expectedTagValue({}, fuzzedName), "missing file");
  return 0;
}
