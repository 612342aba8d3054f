#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/library/folder_scan.h"
#include "core/song/song_fields.h"
#include "core/text/charsets.h"

namespace melvo {

// One song record of the list: the song as the scan gave it (bytes, for the
// core), shared with the scan's library and with the copies an export
// takes, and whether the user checked it. Its texts are decoded when they
// are shown or sorted, not kept: a QString per value would double the
// list's memory and the allocator's work for a large library.
class SongRow {
 public:
  static constexpr int kColumns = static_cast<int>(kSongFields.size());
  // FileName to Version are values; Encoding and Modified are worked out.
  static constexpr int kValues = kValueFields;

  explicit SongRow(SharedSong song);
  SongRow(const SongRow& other);
  SongRow& operator=(const SongRow& other);
  SongRow(SongRow&&) = default;
  SongRow& operator=(SongRow&&) = default;

  const IndexedSong& song() const { return *m_song; }
  // The bytes of a value (FileName to Version).
  const std::string& value(int column) const;
  // The encoding of the song file, for Artist to Version; without one, each
  // value is decoded by the program's rule for text alone.
  std::optional<TextEncoding> encoding() const { return m_song->song.encoding; }
  std::int64_t modifiedNs() const { return m_song->song.stamp.modifiedNs; }

  // A value decoded for the screen; one longer than 4,096 characters is cut
  // there and ends in "…".
  QString text(int column) const;
  // A value decoded whole, for the exports.
  std::string wholeText(int column) const;

  bool checked = false;

 private:
  std::optional<TextEncoding> valueEncoding(int column) const;

  SharedSong m_song;
  // The texts of values too long to decode on every repaint (a header line
  // without an end can hold megabytes); most rows have none.
  std::unique_ptr<std::array<QString, kValues>> m_longTexts;
};

}  // namespace melvo
