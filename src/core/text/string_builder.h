#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace melvo {

// A growable text buffer of 8-bit characters that grows by whole chunks.
// Insert and Remove count from 0; Find takes and returns 1-based positions.
// Indexes outside the text fail with error 9; texts, buffers and chunks of
// 2^30 characters or more fail with error 6.
class cStringBuilder {
 public:
  std::int32_t Length() const;
  std::int32_t Capacity() const;
  std::int32_t ChunkSize() const;
  void ChunkSize(std::int32_t iChunkSize);  // below 1: error 5

  std::string ToString() const;
  void TheString(std::string_view sThis);

  void Append(std::string_view sThis);
  void AppendByVal(std::string sThis);
  void Insert(std::int32_t iIndex, std::string_view sThis);
  void InsertByVal(std::int32_t iIndex, std::string sThis);
  void Remove(std::int32_t iIndex, std::int32_t lLen);

  // compare 0: exact; 1: without regard to letter case. Reports only hits
  // that lie wholly within the text; 0 when there is none.
  std::int32_t Find(std::string_view sToFind, std::int32_t lStartIndex = 1, std::int32_t compare = 0) const;

  void HeapMinimize();

 private:
  void growTo(std::int64_t length);

  std::string m_buffer;
  std::int32_t m_chunk = 8192;
  std::int32_t m_used = 0;
};

}  // namespace melvo
