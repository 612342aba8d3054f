// The settings file: a file made of the fuzzer's bytes, then a write of a
// fuzzed section, key and value. Every write leaves a normalised file. Where
// names, value and file are within the format's limits, the value reads back
// and writing it again leaves the file byte for byte the same.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/runtime_error.h"
#include "core/settings/ini_file.h"
#include "core/settings/ini_text.h"
#include "fuzz_check.h"
#include "support/temp_folder.h"

namespace melvo::fuzz {
namespace {

bool isControl(char c) { return static_cast<unsigned char>(c) <= 13; }

// Not empty, no line break, and none of the characters that make headers
// and entries.
bool isNameWithinLimits(std::string_view name) {
  return !name.empty() && name.find_first_of("[]=\r\n") == std::string_view::npos;
}

// Any "[" makes the line a section boundary to the reader.
bool isValueWithinLimits(std::string_view value) { return value.find_first_of("\r\n[") == std::string_view::npos; }

// The reader ends a line at CR, the writer looks for LF in front of a key and
// CR LF around a header; they see the same lines where every line, the last
// one included, ends with CR LF.
bool everyLineEndsWithCrLf(std::string_view text) {
  if (!text.empty() && !text.ends_with("\r\n")) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && text[i + 1] != '\n') return false;
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
  }
  return true;
}

// The writer strips control characters from the start of the file, which
// can make a first line such as TAB "[S]" a header where there was none.
bool startsWithControlCharacter(std::string_view text) {
  std::size_t i = 0;
  while (text.substr(i).starts_with("\r\n")) i += 2;
  return i < text.size() && isControl(text[i]);
}

// No line end or control character at the start, none but the one CR LF at
// the end, and never two blank lines in a row.
bool isNormalised(std::string_view text) {
  return text.size() >= 3 && !isControl(text.front()) && text.ends_with("\r\n") && !isControl(text[text.size() - 3]) &&
         text.find("\r\n\r\n\r\n") == std::string_view::npos;
}

std::string withoutTrailingControls(std::string text) {
  while (!text.empty() && isControl(text.back())) text.pop_back();
  return text;
}

// The writer strips characters of code 13 or less from the end of the file,
// so a value ending in them loses them where its entry is the last line.
bool readsBackAs(const std::string& readBack, const std::string& value, std::string_view file) {
  if (readBack == value) return true;
  const std::string stripped = withoutTrailingControls(value);
  return stripped.size() < value.size() && readBack == stripped && file.ends_with("=" + stripped + "\r\n");
}

std::string swappedCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    } else if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return text;
}

struct Setting {
  std::string section, key, value;
};

std::string describe(const Setting& setting, std::string_view before, std::string_view after) {
  return "[" + escaped(setting.section) + "] " + escaped(setting.key) + "=" + escaped(setting.value) +
         "\n  file before: \"" + escaped(before) + "\"\n  file after:  \"" + escaped(after) + "\"";
}

void checkWithinLimits(const std::string& iniPath, const Setting& setting, std::string_view before,
                       const std::string& after) {
  const std::string readBack = ReadIniValue(iniPath, swappedCase(setting.section), swappedCase(setting.key));
  if (!readsBackAs(readBack, setting.value, after)) {
    fail("read back \"" + escaped(readBack) + "\" after writing " + describe(setting, before, after));
  }
  WriteIniValue(iniPath, setting.section, setting.key, setting.value);
  const std::string again = test::readFile(iniPath);
  if (again != after) {
    fail("second identical write of " + describe(setting, before, after) + "\n  then:        \"" + escaped(again) +
         "\"");
  }
}

// A line break in a name or the value would be read back as lines of
// their own: the write is refused and the file stays as it was.
void checkRefused(const std::string& iniPath, const Setting& setting, std::string_view before) {
  try {
    WriteIniValue(iniPath, setting.section, setting.key, setting.value);
    fail("wrote a line break: " + describe(setting, before, test::readFile(iniPath)));
  } catch (const RuntimeError& refusal) {
    if (refusal.number() != err::InvalidArgument) fail("refused with error " + std::to_string(refusal.number()));
  }
  if (test::readFile(iniPath) != before) fail("refused write changed the file: " + describe(setting, before, ""));
}

}  // namespace
}  // namespace melvo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace melvo;
  using namespace melvo::fuzz;
  FuzzedDataProvider input(data, size);
  Setting setting;
  setting.section = input.ConsumeRandomLengthString(24);
  setting.key = input.ConsumeRandomLengthString(24);
  setting.value = input.ConsumeRandomLengthString(48);
  const std::string before = input.ConsumeRemainingBytesAsString();

  static const test::TempFolder scratch;
  const std::string iniPath = scratch.write("melvos.ini", before);
  ReadIniValue(iniPath, setting.section, setting.key);
  if (!isStorableIniText(setting.section) || !isStorableIniText(setting.key) || !isStorableIniText(setting.value)) {
    checkRefused(iniPath, setting, before);
    return 0;
  }
  WriteIniValue(iniPath, setting.section, setting.key, setting.value);
  const std::string after = test::readFile(iniPath);
  if (!isNormalised(after)) fail("not normalised after writing " + describe(setting, before, after));

  if (isNameWithinLimits(setting.section) && isNameWithinLimits(setting.key) && isValueWithinLimits(setting.value) &&
      everyLineEndsWithCrLf(before) && !startsWithControlCharacter(before)) {
    checkWithinLimits(iniPath, setting, before, after);
  }
  return 0;
}
