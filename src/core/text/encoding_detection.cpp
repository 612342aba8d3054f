/*
 * Guesses how a song file's bytes are encoded, using uchardet as the detector, and maps its answer
 * onto a TextEncoding. contentEncoding takes valid UTF-8 as known and asks the detector only
 * otherwise, marking that answer as detected.
 */
#include "core/text/encoding_detection.h"

#include <uchardet/uchardet.h>

#include <memory>
#include <string>

#include "core/base/ascii.h"
#include "core/text/text_codec.h"

namespace melvo {
namespace {

struct DetectorDeleter {
  void operator()(uchardet_t detector) const { uchardet_delete(detector); }
};
using Detector = std::unique_ptr<std::remove_pointer_t<uchardet_t>, DetectorDeleter>;

// A detector costs many allocations to make; each thread keeps one.
uchardet_t threadDetector() {
  thread_local const Detector detector(uchardet_new());
  // Reset before every use, since the detector keeps what it was fed the last time.
  uchardet_reset(detector.get());
  return detector.get();
}

TextEncoding encodingOfDetectorName(const std::string& name) {
  const std::string lower = asciiLower(name);
  // ASCII, ISO-8859-1, and any name that is unknown or cannot be decoded here all become
  // Windows-1252.
  if (lower == "iso-8859-1" || lower == "ascii") return TextEncoding::Windows1252;
  return encodingNamed(lower).value_or(TextEncoding::Windows1252);
}

}  // namespace

TextEncoding detectedEncoding(std::string_view bytes) {
  const uchardet_t detector = threadDetector();
  if (detector == nullptr) return TextEncoding::Windows1252;
  uchardet_handle_data(detector, bytes.data(), bytes.size());
  uchardet_data_end(detector);
  const char* name = uchardet_get_charset(detector);
  return encodingOfDetectorName(name == nullptr ? std::string() : std::string(name));
}

SongEncoding contentEncoding(std::string_view bytes) {
  if (isValidUtf8(bytes)) return {TextEncoding::Utf8, EncodingOrigin::Utf8};
  return {detectedEncoding(bytes), EncodingOrigin::Detected};
}

}  // namespace melvo
