/*
 * Keeps the library check's results per song path in three tables: checks holds the stamp, artist
 * and title, while check_media and check_findings hold ordered lists keyed by path and position.
 * Each method prepares its statements once and rebinds them for every path inside a single
 * transaction. Writing replaces a song's row and clears its two lists before inserting the new
 * ones, so old and new entries never mix.
 */
#include <sqlite3.h>

#include "core/library/index_database.h"
#include "core/library/song_index.h"

// What the library check keeps in the song index: one row per song in
// checks, its media tags in check_media and its findings in check_findings,
// each kind by its id.
namespace melvo {
using index_db::bindStamp;
using index_db::stampAt;
using index_db::Statement;
using index_db::Transaction;

// A path without a checks row is left out of the map. The stamp is returned, not compared with the
// file here.
std::unordered_map<std::string, IndexedFindings> SongIndex::readFindings(const std::vector<std::string>& songPaths) {
  Transaction reading(m_db, m_path, "BEGIN");
  Statement check(m_db, m_path, "SELECT size, modified, inode, changed, artist, title FROM checks WHERE path = ?");
  Statement media(m_db, m_path, "SELECT tag, value FROM check_media WHERE path = ? ORDER BY position");
  Statement findings(m_db, m_path,
                     "SELECT kind, tag, detail, fixed, encoding, guessed FROM check_findings WHERE path = ? "
                     "ORDER BY position");
  std::unordered_map<std::string, IndexedFindings> found;
  for (const std::string& path : songPaths) {
    if (check.bind(1, path).step()) {
      IndexedFindings& song = found[path];
      // Columns 0 to 3 form the stamp through stampAt; columns 4 and 5 are the artist and title.
      song = {stampAt(check, 0), check.bytes(4), check.bytes(5), {}, {}};
      for (media.bind(1, path); media.step();) song.media.emplace_back(media.bytes(0), media.bytes(1));
      for (findings.bind(1, path); findings.step();) {
        song.findings.push_back({findings.bytes(0), findings.bytes(1), findings.bytes(2), findings.bytes(3),
                                 findings.bytes(4), findings.integer(5) != 0});
      }
      // The two list statements are stepped only after a hit, so they are reset only then. check
      // is reset for every path so it can be bound again.
      media.reset();
      findings.reset();
    }
    check.reset();
  }
  reading.commit();
  return found;
}

void SongIndex::writeFindings(const std::vector<std::pair<std::string, IndexedFindings>>& songs) {
  // IMMEDIATE takes the write lock at the start, before any row is changed.
  Transaction writing(m_db, m_path, "BEGIN IMMEDIATE");
  Statement check(m_db, m_path, "INSERT OR REPLACE INTO checks VALUES (?, ?, ?, ?, ?, ?, ?)");
  Statement dropMedia(m_db, m_path, "DELETE FROM check_media WHERE path = ?");
  Statement dropFindings(m_db, m_path, "DELETE FROM check_findings WHERE path = ?");
  Statement media(m_db, m_path, "INSERT INTO check_media VALUES (?, ?, ?, ?)");
  Statement finding(m_db, m_path, "INSERT INTO check_findings VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
  for (const auto& [path, found] : songs) {
    check.bind(1, path);
    bindStamp(check, 2, found.stamp);
    check.bind(6, found.artist).bind(7, found.title).run();
    // The old lists are dropped first because the song may now have fewer entries; i becomes the
    // position that readFindings orders by.
    dropMedia.bind(1, path).run();
    dropFindings.bind(1, path).run();
    for (std::size_t i = 0; i < found.media.size(); ++i) {
      media.bind(1, path).bind(2, static_cast<std::int64_t>(i));
      media.bind(3, found.media[i].first).bind(4, found.media[i].second).run();
    }
    for (std::size_t i = 0; i < found.findings.size(); ++i) {
      const IndexedFinding& kept = found.findings[i];
      finding.bind(1, path).bind(2, static_cast<std::int64_t>(i)).bindText(3, kept.kind).bind(4, kept.tag);
      finding.bind(5, kept.detail).bind(6, kept.fixedValue).bindText(7, kept.encoding);
      // guessed is stored as 0 or 1 and read back as any nonzero value.
      finding.bind(8, kept.guessed ? 1 : 0).run();
    }
  }
  writing.commit();
}

}  // namespace melvo
