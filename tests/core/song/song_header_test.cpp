#include "core/song/song_header.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "core/base/runtime_error.h"
#include "core/files/file_system.h"
#include "core/song/song_file_tools.h"
#include "support/temp_folder.h"

namespace melvo {
namespace {

// A value or an error, as text, so that answers can be compared.
template <typename Call>
std::string outcome(Call&& call) {
  try {
    return "value " + call();
  } catch (const RuntimeError& failure) {
    return "error " + std::to_string(failure.number()) + " " + failure.description();
  }
}

// Headers made of few characters, so that prefixes, colons, empty lines,
// every line end and the 255 limit all occur often.
std::string randomSongText(std::mt19937& random) {
  static const std::vector<std::string> pieces = {"#", "#A",   "#AB", "B",  ":",
                                                  "x", "\r\n", "\n",  "\r", std::string(120, 'y')};
  std::string text = random() % 8 == 0 ? "\xEF\xBB\xBF" : "";
  const std::size_t count = random() % 24;
  for (std::size_t i = 0; i < count; ++i) text += pieces[random() % pieces.size()];
  return text;
}

TEST(SongHeaderTest, AnswersEveryTagInAnyOrderExactlyAsGetTagValue) {
  const std::vector<std::string> tags = {"#A", "A", "#AB", "#ABB", "#B", "#", "#A:", "#" + std::string(255, 'x')};
  test::TempFolder dir;
  std::mt19937 random(20240611);
  for (int round = 0; round < 400; ++round) {
    const std::string path = dir.write("song.txt", randomSongText(random));
    SongHeader header(fileSystem().OpenTextFile(path));
    for (int ask = 0; ask < 6; ++ask) {
      const std::string& tag = tags[random() % tags.size()];
      const std::string expected = outcome([&] { return GetTagValue(path, tag); });
      const std::string prefixed = outcome([&] {
        try {
          return header.tagValue(tag);
        } catch (const RuntimeError& failure) {
          throw failure.prefixed(kLibraryErrorPrefix);
        }
      });
      ASSERT_EQ(prefixed, expected) << "round " << round << ", tag " << tag;
    }
  }
}

// A UTF-16 header is decoded as it is read: its tags come from a pipe
// that holds nothing more, where reading ahead fails.
TEST(SongHeaderTest, AUtf16HeaderIsReadOnlyAsFarAsItGoes) {
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_NONBLOCK), 0);
  const std::string utf16("\xFF\xFE#\0T\0:\0x\0\n\0a\0\n\0", 16);
  ASSERT_EQ(::write(ends[1], utf16.data(), utf16.size()), static_cast<ssize_t>(utf16.size()));
  SongHeader header(TextStream(ends[0], "pipe"));
  EXPECT_EQ(header.tagValue("#T"), "x");
  EXPECT_EQ(header.encoding().encoding, TextEncoding::Utf16LeWithBom);
  ::close(ends[1]);
}

}  // namespace
}  // namespace melvo
