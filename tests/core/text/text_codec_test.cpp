#include "core/text/text_codec.h"

#include <gtest/gtest.h>

#include <string>

#include "core/base/runtime_error.h"

namespace melvo {
namespace {

TEST(TextCodec, EveryByteRoundTripsAndMapsToOneCharacter) {
  for (int b = 0; b < 256; ++b) {
    const std::string bytes(1, static_cast<char>(b));
    const DecodedText decoded = decodeText(bytes);
    EXPECT_EQ(decoded.encoding, b < 0x80 ? TextEncoding::Utf8 : TextEncoding::Windows1252) << b;
    EXPECT_TRUE(isValidUtf8(decoded.text)) << b;
    EXPECT_EQ(encodeText(decoded.text, decoded.encoding), bytes) << b;
    // Bytes after an ASCII letter decode the same way as alone: the rule
    // works on the whole text, never by guessing.
    EXPECT_EQ(decodeText("a" + bytes).text, "a" + decoded.text) << b;
  }
}

TEST(TextCodec, Windows1252SpecialsAndUnassignedBytes) {
  EXPECT_EQ(decodeText("\x80").text, "\u20AC");
  EXPECT_EQ(decodeText("\x9F").text, "\u0178");
  EXPECT_EQ(decodeText("caf\xE9").text, "caf\u00E9");
  for (const char b : std::string("\x81\x8D\x8F\x90\x9D")) {
    const std::string expected = std::string("\xC2") + b;  // the C1 control of the same number
    EXPECT_EQ(decodeText(std::string(1, b)).text, expected);
  }
}

TEST(TextCodec, ValidUtf8StaysAsItIs) {
  const std::string text = "K\u00F6nig \u20AC \U0001F3A4";
  const DecodedText decoded = decodeText(text);
  EXPECT_EQ(decoded.encoding, TextEncoding::Utf8);
  EXPECT_EQ(decoded.text, text);
}

TEST(TextCodec, ByteOrderMarkIsRememberedAndRestored) {
  const std::string bytes = "\xEF\xBB\xBF#TITLE:x";
  const DecodedText decoded = decodeText(bytes);
  EXPECT_EQ(decoded.encoding, TextEncoding::Utf8WithBom);
  EXPECT_EQ(decoded.text, "#TITLE:x");
  EXPECT_EQ(encodeText(decoded.text, decoded.encoding), bytes);
  EXPECT_EQ(decodeText("\xEF\xBB\xBF").encoding, TextEncoding::Utf8WithBom);
}

TEST(TextCodec, MalformedUtf8FallsBackToWindows1252) {
  const char* malformed[] = {
      "\xC3",              // truncated two-byte sequence
      "ab\xE2\x82",        // truncated three-byte sequence at the end
      "\xF0\x9F\x8E",      // truncated four-byte sequence
      "\xC0\xAF",          // overlong "/"
      "\xE0\x80\xAF",      // overlong three-byte form
      "\xF0\x80\x80\xAF",  // overlong four-byte form
      "\xED\xA0\x80",      // encoded surrogate U+D800
      "\xED\xBF\xBF",      // encoded surrogate U+DFFF
      "\xF4\x90\x80\x80",  // U+110000
      "\xF8\x88\x80\x80\x80",
      "\x80",              // lone continuation byte
      "\xEF\xBB\xBF\xE9",  // byte-order mark followed by Windows-1252
  };
  for (const char* bytes : malformed) {
    EXPECT_FALSE(isValidUtf8(bytes)) << bytes;
    const DecodedText decoded = decodeText(bytes);
    EXPECT_EQ(decoded.encoding, TextEncoding::Windows1252) << bytes;
    EXPECT_EQ(encodeText(decoded.text, decoded.encoding), bytes);
  }
  EXPECT_TRUE(isValidUtf8("\xF4\x8F\xBF\xBF"));  // U+10FFFF is the last valid one
  EXPECT_TRUE(isValidUtf8("\xEE\x80\x80"));      // U+E000 follows the surrogates
}

TEST(TextCodec, EncodingRefusesWhatWindows1252CannotHold) {
  try {
    encodeText("ok \u0141\u00F3d\u017A", TextEncoding::Windows1252);
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), err::InvalidArgument);
    EXPECT_NE(e.description().find("U+0141"), std::string::npos) << e.description();
  }
  EXPECT_EQ(encodeText("\u017D\u00E9", TextEncoding::Windows1252), "\x8E\xE9");
}

TEST(TextCodec, DisplayTextDecodesOnlyWhatNeedsIt) {
  EXPECT_EQ(displayText("plain"), "plain");
  EXPECT_EQ(displayText("Ren\xE9"
                        "e"),
            "Ren\u00E9e");
  EXPECT_EQ(displayText("Ren\xC3\xA9"
                        "e"),
            "Ren\u00E9e");
  // A value of a UTF-16 song is decoded text already: a lone surrogate's
  // two bytes stay two characters.
  const std::string lone = decodeAs(std::string("\xFF\xFEx\0\0\xD8", 6), TextEncoding::Utf16LeWithBom);
  EXPECT_EQ(lone, "x\U0010FE00\U0010FED8");
  EXPECT_EQ(displayText(lone, TextEncoding::Utf16LeWithBom), lone);
}

}  // namespace
}  // namespace melvo
