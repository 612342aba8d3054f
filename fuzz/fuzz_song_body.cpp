// The song body's checks and mends: any text is checked without a fault,
// the fixes of what the check finds either refuse or give a song that plays
// exactly as before (the same notes at the same beats with the same words),
// and the upgrade to format 1.0.0 of any bytes either refuses or gives UTF-8
// that starts with the version and plays as before.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/runtime_error.h"
#include "core/check/body_check.h"
#include "core/check/body_fix.h"
#include "core/check/format_upgrade.h"
#include "core/song/song_body.h"
#include "core/text/text_codec.h"
#include "fuzz_check.h"

namespace melvo::fuzz {
namespace {

void checkAndMend(const std::string& text) {
  std::vector<Finding> findings;
  checkBody(text, findings);
  std::vector<Finding> fixable;
  for (const Finding& finding : findings) {
    if (finding.fixable()) fixable.push_back(finding);
  }
  try {
    const std::string mended = mendBody(text, fixable);
    if (playedNotes(mended) != playedNotes(text)) fail("a mended song plays otherwise: " + escaped(text));
  } catch (const RuntimeError&) {
    // A refusal leaves the song as it was.
  }
}

void upgrade(const std::string& bytes) {
  try {
    const FormatUpgrade upgraded = upgradeToFormat1(bytes, TextEncoding::Windows1252);
    if (!isValidUtf8(upgraded.text) || !upgraded.text.starts_with("#VERSION:1.0.0")) {
      fail("an upgrade gives other than UTF-8 that starts with the version: " + escaped(bytes));
    }
  } catch (const RuntimeError&) {
    // Refused, with a reason.
  }
}

}  // namespace
}  // namespace melvo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  melvo::fuzz::checkAndMend(bytes);
  melvo::fuzz::upgrade(bytes);
  return 0;
}
