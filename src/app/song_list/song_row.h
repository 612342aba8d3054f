#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/song/song_fields.h"
#include "core/text/charsets.h"

namespace melvo {

// One song record: its values as the scan gave them (bytes, for the core),
// set through setValue(), and the song file's encoding and modification
// time. Their texts are decoded when they are shown or sorted, not kept: a
// QString per value would double the list's memory and the allocator's
// work for a large library.
struct SongRow {
  static constexpr int kColumns = static_cast<int>(kSongFields.size());
  // FileName to Version are values; Encoding and Modified are worked out.
  static constexpr int kValues = kValueFields;
  std::array<std::string, kValues> values;
  // The encoding of the song file, for Artist to Version; without one, each
  // value is decoded by the program's rule for text alone.
  std::optional<TextEncoding> encoding;
  std::int64_t modifiedNs = 0;
  bool checked = false;

  SongRow() = default;
  SongRow(const SongRow& other);
  SongRow& operator=(const SongRow& other);
  SongRow(SongRow&&) = default;
  SongRow& operator=(SongRow&&) = default;

  void setValue(int column, const std::string& bytes);
  // A value decoded for the screen; one longer than 4,096 characters is cut
  // there and ends in "…".
  QString text(int column) const;
  // A value decoded whole, for the exports.
  std::string wholeText(int column) const;
  // A copy that holds the values of the given columns only.
  SongRow copyOf(const std::vector<int>& columns) const;

 private:
  std::optional<TextEncoding> valueEncoding(int column) const;

  // The texts of values too long to decode on every repaint (a header line
  // without an end can hold megabytes); most rows have none.
  std::unique_ptr<std::array<QString, kValues>> m_longTexts;
};

}  // namespace melvo
