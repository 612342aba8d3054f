/*
 * Keeps text in a string padded with spaces, of which only the first m_used bytes count. growTo
 * widens it by whole chunks; only an empty TheString and HeapMinimize shrink it. Insert is the one
 * path that adds text, and Append calls it at the end. Sizes are summed in 64 bits and checked
 * against the limit before being narrowed to 32.
 */
#include "core/text/string_builder.h"

#include <algorithm>
#include <cstring>

#include "core/base/ascii.h"
#include "core/base/runtime_error.h"

namespace melvo {
namespace {

// Counts were once kept as 32-bit byte counts of 16-bit characters; the
// same limit in characters keeps the class's documented overflow point.
constexpr std::int64_t kCharacterLimit = std::int64_t{1} << 30;

// Used for every size that can grow, so a value of exactly 2^30 already fails.
void checkSize(std::int64_t characters, const char* what) {
  if (characters >= kCharacterLimit) {
    throw RuntimeError(err::Overflow, std::string("Overflow: the string builder's ") + what + " would reach " +
                                          std::to_string(characters) + " characters");
  }
}

[[noreturn]] void outOfRange(const char* operation, std::int64_t index, std::int64_t length, std::int32_t textLength) {
  throw RuntimeError(err::SubscriptOutOfRange, std::string("Subscript out of range: ") + operation + " at index " +
                                                   std::to_string(index) + " of " + std::to_string(length) +
                                                   " characters in a text of " + std::to_string(textLength));
}

}  // namespace

std::int32_t cStringBuilder::Length() const { return m_used; }

std::int32_t cStringBuilder::Capacity() const { return static_cast<std::int32_t>(m_buffer.size()); }

std::int32_t cStringBuilder::ChunkSize() const { return m_chunk; }

void cStringBuilder::ChunkSize(std::int32_t iChunkSize) {
  if (iChunkSize < 1) {
    throw RuntimeError(err::InvalidArgument,
                       "Invalid procedure call or argument: chunk size " + std::to_string(iChunkSize));
  }
  // The chunk is bounded too, since growTo adds whole chunks to the capacity.
  checkSize(iChunkSize, "chunk size");
  m_chunk = iChunkSize;
}

std::string cStringBuilder::ToString() const { return m_buffer.substr(0, static_cast<std::size_t>(m_used)); }

void cStringBuilder::TheString(std::string_view sThis) {
  if (sThis.empty()) {
    // Swapping with an empty string frees the buffer rather than keeping its capacity, so Capacity
    // is 0 afterwards.
    std::string().swap(m_buffer);
    m_used = 0;
    return;
  }
  checkSize(static_cast<std::int64_t>(sThis.size()), "text");
  growTo(static_cast<std::int64_t>(sThis.size()));
  std::memcpy(m_buffer.data(), sThis.data(), sThis.size());
  m_used = static_cast<std::int32_t>(sThis.size());
}

void cStringBuilder::Append(std::string_view sThis) { Insert(m_used, sThis); }

void cStringBuilder::AppendByVal(std::string sThis) { Append(sThis); }

void cStringBuilder::Insert(std::int32_t iIndex, std::string_view sThis) {
  // The index is checked before the empty case, so an empty insert at a bad index still fails.
  if (iIndex < 0 || iIndex > m_used) outOfRange("Insert", iIndex, static_cast<std::int64_t>(sThis.size()), m_used);
  if (sThis.empty()) return;
  const std::int64_t newLength = std::int64_t{m_used} + static_cast<std::int64_t>(sThis.size());
  checkSize(newLength, "text");
  growTo(newLength);
  char* at = m_buffer.data() + iIndex;
  // The tail moves first, with memmove because source and destination overlap; the new text then
  // fills the gap it leaves.
  std::memmove(at + sThis.size(), at, static_cast<std::size_t>(m_used - iIndex));
  std::memcpy(at, sThis.data(), sThis.size());
  m_used = static_cast<std::int32_t>(newLength);
}

void cStringBuilder::InsertByVal(std::int32_t iIndex, std::string sThis) { Insert(iIndex, sThis); }

void cStringBuilder::Remove(std::int32_t iIndex, std::int32_t lLen) {
  // Summed in 64 bits so that a large index plus length cannot wrap past the check.
  const std::int64_t end = std::int64_t{iIndex} + lLen;
  if (iIndex < 0 || lLen < 0 || end > m_used) outOfRange("Remove", iIndex, lLen, m_used);
  char* at = m_buffer.data() + iIndex;
  std::memmove(at, at + lLen, static_cast<std::size_t>(m_used - end));
  m_used -= lLen;
}

std::int32_t cStringBuilder::Find(std::string_view sToFind, std::int32_t lStartIndex, std::int32_t compare) const {
  if (compare != 0 && compare != 1) {
    throw RuntimeError(err::InvalidArgument,
                       "Invalid procedure call or argument: compare mode " + std::to_string(compare));
  }
  // A start of 1 or less searches from the first character; a start of 3 begins at offset 2.
  const std::int32_t from = std::max(lStartIndex, std::int32_t{1}) - 1;
  if (from > m_used) return 0;
  const std::string_view text = std::string_view(m_buffer).substr(0, static_cast<std::size_t>(m_used));
  const auto sameIgnoringCase = [](char a, char b) { return asciiLower(a) == asciiLower(b); };
  const auto hit = compare == 0
                       ? std::search(text.begin() + from, text.end(), sToFind.begin(), sToFind.end())
                       : std::search(text.begin() + from, text.end(), sToFind.begin(), sToFind.end(), sameIgnoringCase);
  // An empty sToFind matches where the search starts, so start 1 gives 1, and a start one past the
  // end gives Length() + 1.
  if (hit == text.end() && !sToFind.empty()) return 0;
  return static_cast<std::int32_t>(hit - text.begin()) + 1;
}

void cStringBuilder::HeapMinimize() {
  std::int64_t capacity = Capacity();
  // Steps down by whole chunks while more than one chunk lies unused: with chunk 8192, capacity
  // 24576 and 100 used, it stops at 8192. The capacity always stays above m_used, so the text is
  // kept.
  if (capacity - m_used <= m_chunk) return;
  while (capacity - m_used > m_chunk) capacity -= m_chunk;
  m_buffer.resize(static_cast<std::size_t>(capacity));
  m_buffer.shrink_to_fit();
}

// Grows the buffer by as many whole chunks of spaces as the text of the given
// length needs; the buffer never shrinks here.
void cStringBuilder::growTo(std::int64_t length) {
  const std::int64_t capacity = Capacity();
  if (capacity >= length) return;
  // Rounds up to whole chunks: capacity 0, length 10000 and chunk 8192 give 2 chunks, a capacity
  // of 16384.
  const std::int64_t chunks = (length - capacity + m_chunk - 1) / m_chunk;
  const std::int64_t newCapacity = capacity + chunks * m_chunk;
  checkSize(newCapacity, "buffer");
  m_buffer.resize(static_cast<std::size_t>(newCapacity), ' ');
}

}  // namespace melvo
