/*
 * Tests cStringBuilder, a growable text buffer whose capacity is a whole number of chunks, 8192 by
 * default. Insert and Remove take zero-based positions, while Find returns one-based hits and 0
 * for none. Failures are RuntimeError numbers: SubscriptOutOfRange for positions outside the text,
 * InvalidArgument for bad arguments, and Overflow when the text or the buffer would reach 2^30
 * characters. A random edit test checks every operation against a std::string model.
 */
#include "core/text/string_builder.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <functional>
#include <random>
#include <string>

#include "core/base/runtime_error.h"

namespace melvo {
namespace {

// Fails the test if the call returns normally or throws a different error number.
void expectError(int number, const std::function<void()>& call) {
  try {
    call();
    ADD_FAILURE() << "no error, expected error " << number;
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), number) << e.description();
  }
}

void expectState(const cStringBuilder& b, const std::string& text, std::int32_t capacity) {
  EXPECT_EQ(b.ToString(), text);
  EXPECT_EQ(b.Length(), static_cast<std::int32_t>(text.size()));
  EXPECT_EQ(b.Capacity(), capacity);
}

cStringBuilder builderWith(std::string_view text) {
  cStringBuilder b;
  b.Append(text);
  return b;
}

TEST(StringBuilder, NewBuilderHoldsNothing) {
  cStringBuilder b;
  expectState(b, "", 0);
  EXPECT_EQ(b.ChunkSize(), 8192);
  b.Append("");
  expectState(b, "", 0);
}

TEST(StringBuilder, GrowsByWholeChunks) {
  // Capacity rounds the length up to whole chunks: 20000 characters need three chunks, 24576,
  // while exactly 8192 needs one.
  expectState(builderWith("abc"), "abc", 8192);
  expectState(builderWith(std::string(20000, 'x')), std::string(20000, 'x'), 24576);
  expectState(builderWith(std::string(8192, 'x')), std::string(8192, 'x'), 8192);

  cStringBuilder small;
  small.ChunkSize(10);
  small.Append("abc");
  expectState(small, "abc", 10);
  // 12 characters exceed one chunk of 10, so the capacity grows to 20.
  small.Append("123456789");
  expectState(small, "abc123456789", 20);
}

TEST(StringBuilder, InsertCountsFromZeroAndRefusesPositionsOutsideTheText) {
  cStringBuilder b = builderWith("abc");
  b.Insert(0, "<");
  b.Insert(b.Length(), ">");
  // Trace: abc, then <abc, then <abc>, then - at index 2 gives <a-bc>, and ! goes at the end.
  b.InsertByVal(2, "-");
  b.AppendByVal("!");
  expectState(b, "<a-bc>!", 8192);
  expectError(err::SubscriptOutOfRange, [&] { b.Insert(b.Length() + 1, "x"); });
  expectError(err::SubscriptOutOfRange, [&] { b.Insert(-1, "x"); });
  // The position is checked even when the inserted text is empty.
  expectError(err::SubscriptOutOfRange, [&] { b.Insert(-1, ""); });
  expectState(b, "<a-bc>!", 8192);
}

TEST(StringBuilder, RemoveCountsFromZeroAndRefusesRangesOutsideTheText) {
  cStringBuilder b = builderWith("abc");
  // Remove(2, 2) would reach index 4 of a 3-character text, and Remove(4, 0) starts past the end.
  // Negative arguments and Remove(1, INT32_MAX) are refused rather than clamped.
  expectError(err::SubscriptOutOfRange, [&] { b.Remove(2, 2); });
  expectError(err::SubscriptOutOfRange, [&] { b.Remove(4, 0); });
  expectError(err::SubscriptOutOfRange, [&] { b.Remove(-1, 1); });
  expectError(err::SubscriptOutOfRange, [&] { b.Remove(1, -1); });
  expectError(err::SubscriptOutOfRange, [&] { b.Remove(1, INT32_MAX); });
  expectState(b, "abc", 8192);
  // Removing zero characters at the end position is allowed and changes nothing.
  b.Remove(3, 0);
  expectState(b, "abc", 8192);
  b.Remove(1, 1);
  expectState(b, "ac", 8192);
}

TEST(StringBuilder, TheStringReplacesTheTextAndEmptyReturnsToTheStart) {
  cStringBuilder b = builderWith(std::string(9000, 'x'));
  b.TheString("short");
  // Replacing 9000 characters with 5 keeps the two-chunk buffer of 16384. Only an empty text
  // releases it to capacity 0, and the next text then gets one fresh chunk.
  expectState(b, "short", 16384);
  b.TheString("");
  expectState(b, "", 0);
  b.TheString("again");
  expectState(b, "again", 8192);
}

TEST(StringBuilder, HeapMinimizeKeepsAtMostOneChunkOfSpareRoom) {
  std::string text(20000, 'x');
  text.replace(0, 5, "start");
  cStringBuilder b = builderWith(text);
  b.HeapMinimize();
  // 20000 characters in 24576 leave 4576 spare, under one chunk, so nothing shrinks.
  EXPECT_EQ(b.Capacity(), 24576);
  b.Remove(100, b.Length() - 100);
  b.HeapMinimize();
  // Cut to 100 characters, the buffer shrinks to one chunk and the first 100 characters survive.
  expectState(b, text.substr(0, 100), 8192);

  cStringBuilder exact;
  exact.ChunkSize(10);
  exact.Append(std::string(25, 'y'));
  exact.Remove(0, 25);
  exact.HeapMinimize();
  // An emptied builder keeps one chunk of 10 after HeapMinimize, unlike TheString with an empty
  // text, which drops to 0.
  EXPECT_EQ(exact.Capacity(), 10);
}

TEST(StringBuilder, FindReportsOneBasedHitsWithinTheText) {
  cStringBuilder b = builderWith("abcabc");
  // A third argument of 0 compares case-sensitively, 1 ignores case, and any other value is
  // refused. A start below 1 searches from the beginning, and a start past the text finds nothing.
  EXPECT_EQ(b.Find("b", 0, 0), 2);
  EXPECT_EQ(b.Find("b", -5), 2);
  EXPECT_EQ(b.Find("b", 3), 5);
  EXPECT_EQ(b.Find("c"), 3);
  EXPECT_EQ(b.Find("abc", 5), 0);
  EXPECT_EQ(b.Find("b", 100), 0);
  EXPECT_EQ(b.Find("x"), 0);
  EXPECT_EQ(b.Find("BCA", 1, 0), 0);
  EXPECT_EQ(b.Find("BCA", 1, 1), 2);
  // Ignoring case leaves non-ASCII bytes alone: C9 does not match E9.
  EXPECT_EQ(builderWith("caf\xC9").Find("\xE9", 1, 1), 0);
  expectError(err::InvalidArgument, [&] { b.Find("a", 1, 2); });
}

TEST(StringBuilder, FindIgnoresSpareRoomAndStaleCharacters) {
  cStringBuilder b = builderWith("abcdef");
  b.TheString("ab");
  // After TheString("ab"), the characters left over from abcdef are not searched; Find stops at
  // Length().
  EXPECT_EQ(b.Find("abc"), 0);
  EXPECT_EQ(b.Find("c"), 0);
  EXPECT_EQ(b.Find("b "), 0);
  EXPECT_EQ(b.ToString(), "ab");
}

TEST(StringBuilder, ChunkSizeOutsideItsRangeIsRefused) {
  cStringBuilder b;
  expectError(err::InvalidArgument, [&] { b.ChunkSize(0); });
  expectError(err::InvalidArgument, [&] { b.ChunkSize(-8); });
  // 2^30 is the smallest chunk size refused with Overflow, and 2^30 - 1 is accepted.
  expectError(err::Overflow, [&] { b.ChunkSize(1 << 30); });
  EXPECT_EQ(b.ChunkSize(), 8192);
  b.ChunkSize((1 << 30) - 1);
  EXPECT_EQ(b.ChunkSize(), (1 << 30) - 1);
}

// Texts of 2^30 characters are read from untouched, read-only mapped pages,
// so the test costs no real memory.
TEST(StringBuilder, TextOrBufferOfTwoToTheThirtyCharactersOverflows) {
  constexpr std::size_t kHuge = std::size_t{1} << 30;
  // MAP_NORESERVE and PROT_READ let a view of 2^30 characters exist without the pages ever being
  // written.
  void* pages = ::mmap(nullptr, kHuge, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(pages, MAP_FAILED);
  const std::string_view huge(static_cast<const char*>(pages), kHuge);

  cStringBuilder b = builderWith("abc");
  expectError(err::Overflow, [&] { b.Append(huge); });
  // 3 plus 2^30 - 3 reaches exactly 2^30, the first length refused, both when appending and when
  // inserting.
  expectError(err::Overflow, [&] { b.Append(huge.substr(3)); });
  expectError(err::Overflow, [&] { b.Insert(0, huge.substr(3)); });
  expectError(err::Overflow, [&] { b.TheString(huge); });
  // 2^30 - 1 characters fit as a text, but whole chunks would make the
  // buffer 2^30 characters long.
  expectError(err::Overflow, [&] { b.TheString(huge.substr(1)); });
  // Every refused call left the builder unchanged.
  expectState(b, "abc", 8192);
  ::munmap(pages, kHuge);
}

TEST(StringBuilder, RandomEditsMatchAPlainString) {
  std::mt19937 random(20240531);
  for (int round = 0; round < 50; ++round) {
    cStringBuilder b;
    // Chunk sizes from 1 to 16 make growth and shrinking happen every few steps.
    const std::int32_t chunk = 1 + static_cast<std::int32_t>(random() % 16);
    b.ChunkSize(chunk);
    std::string model;
    for (int step = 0; step < 200; ++step) {
      const std::string piece(random() % 12, static_cast<char>('a' + random() % 26));
      // The index runs from 0 to the model length inclusive, so inserts at the end and empty
      // removes are covered; case 2 picks a length that stays inside the text.
      const auto index = static_cast<std::int32_t>(random() % (model.size() + 1));
      switch (random() % 5) {
        case 0:
          b.Append(piece), model += piece;
          break;
        case 1:
          b.Insert(index, piece), model.insert(static_cast<std::size_t>(index), piece);
          break;
        case 2: {
          const auto length = static_cast<std::int32_t>(random() % (model.size() - index + 1));
          b.Remove(index, length), model.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(length));
          break;
        }
        case 3:
          b.HeapMinimize();
          EXPECT_LE(b.Capacity() - b.Length(), chunk);
          break;
        default:
          // Only one default step in eight replaces the whole text, so texts can still grow long.
          if (random() % 8 == 0) b.TheString(piece), model = piece;
      }
      ASSERT_EQ(b.ToString(), model) << "round " << round << " step " << step;
      ASSERT_GE(b.Capacity(), b.Length());
      ASSERT_EQ(b.Capacity() % chunk, 0);
    }
  }
}

}  // namespace
}  // namespace melvo
