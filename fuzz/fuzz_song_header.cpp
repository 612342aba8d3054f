// The song header reader: a song file made of the fuzzer's bytes, read for
// every tag of the system and a fuzzed one, must give what a plain reading
// of the header rules gives, errors included. The scan's reader, which keeps
// one file open for several tags, must give the same.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/runtime_error.h"
#include "fuzz_check.h"
#include "library/file_system.h"
#include "library/song_file_tools.h"
#include "library/song_header.h"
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

  const std::vector<std::string_view> header = headerLinesOf(file);
  SongHeader openHeader(fileSystem().OpenTextFile(songFile));
  for (const std::string& tag : tagsToRead(fuzzedName)) {
    const Outcome expected = expectedTagValue(header, tag);
    const std::string what = "tag \"" + escaped(tag) + "\"";
    expectSame(actualTagValue(songFile, tag), expected, what);
    expectSame(valueFromOpenHeader(openHeader, tag), expected, what + " through one open header");
  }
  // A missing file reads like an empty one: nothing, unless the name is too long.
  expectSame(actualTagValue(missingFile, fuzzedName), expectedTagValue({}, fuzzedName), "missing file");
  return 0;
}
