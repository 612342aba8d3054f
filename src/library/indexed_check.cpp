/*
 * Checks a song list while reusing results kept in a song index. Each kept check is stored as two
 * packed strings, media tag/value pairs and findings in groups of four fields. packedCheck writes
 * them and unpackedCheck reads them back. CheckLibrary loads the kept checks for the songs' paths,
 * passes them to CheckSongsInOrder, gathers packed results for songs whose stamp changed, and
 * stores them after the run. A failure of the index only loses the reuse.
 */
#include "library/indexed_check.h"

#include <charconv>
#include <memory>

#include "common/runtime_error.h"
#include "library/index_cache.h"

namespace melvo {
namespace {

// Fields as their length, ":" and their bytes, one after another.
void addField(std::string& packed, std::string_view field) {
  ((packed += std::to_string(field.size())) += ':') += field;
}

// For example, "3:abc0:" gives "abc" and an empty field. A length without digits, a missing colon
// or a length past the end makes the whole string invalid.
std::optional<std::vector<std::string>> fieldsOf(std::string_view packed) {
  std::vector<std::string> fields;
  while (!packed.empty()) {
    std::size_t length = 0;
    const auto [end, error] = std::from_chars(packed.data(), packed.data() + packed.size(), length);
    const auto lengthBytes = static_cast<std::size_t>(end - packed.data());
    // When lengthBytes equals the size, the digits ran to the end, and *end would read past the
    // string.
    if (error != std::errc() || lengthBytes == packed.size() || *end != ':') return std::nullopt;
    packed.remove_prefix(lengthBytes + 1);
    if (length > packed.size()) return std::nullopt;
    fields.emplace_back(packed.substr(0, length));
    packed.remove_prefix(length);
  }
  return fields;
}

std::optional<Problem> problemOf(const std::string& field) {
  int number = -1;
  // A field that is not a number leaves number at -1, so it is refused, as is any number outside
  // the Problem range.
  std::from_chars(field.data(), field.data() + field.size(), number);
  if (number < 0 || number >= kProblemKinds) return std::nullopt;
  return static_cast<Problem>(number);
}

std::unordered_map<std::string, KeptCheck> keptChecks(SongIndex& index, const std::vector<SongToCheck>& songs) {
  std::vector<std::string> paths;
  for (const SongToCheck& song : songs) paths.push_back(song.path);
  std::unordered_map<std::string, KeptCheck> kept;
  for (const auto& [path, stored] : index.findings(paths)) {
    // Entries that no longer unpack are left out, so those songs are checked afresh.
    if (std::optional<KeptCheck> check = unpackedCheck(stored)) kept.emplace(path, std::move(*check));
  }
  return kept;
}

}  // namespace

IndexedFindings packedCheck(const KeptCheck& kept) {
  IndexedFindings packed{kept.stamp, {}, {}};
  for (const auto& [tag, value] : kept.media) {
    addField(packed.media, tag);
    addField(packed.media, value);
  }
  for (const Finding& finding : kept.findings) {
    addField(packed.findings, std::to_string(static_cast<int>(finding.problem)));
    addField(packed.findings, finding.tag);
    addField(packed.findings, finding.detail);
    addField(packed.findings, finding.fixedValue);
  }
  return packed;
}

std::optional<KeptCheck> unpackedCheck(const IndexedFindings& stored) {
  const std::optional<std::vector<std::string>> media = fieldsOf(stored.media);
  const std::optional<std::vector<std::string>> findings = fieldsOf(stored.findings);
  // Media must come in pairs and findings in fours, and any other count rejects the whole record.
  if (!media || !findings || media->size() % 2 != 0 || findings->size() % 4 != 0) return std::nullopt;
  KeptCheck kept{stored.stamp, {}, {}};
  for (std::size_t i = 0; i < media->size(); i += 2) kept.media.push_back({(*media)[i], (*media)[i + 1]});
  for (std::size_t i = 0; i < findings->size(); i += 4) {
    const std::optional<Problem> problem = problemOf((*findings)[i]);
    if (!problem) return std::nullopt;
    kept.findings.push_back({*problem, (*findings)[i + 1], (*findings)[i + 2], (*findings)[i + 3]});
  }
  return kept;
}

void CheckLibrary(const std::vector<SongToCheck>& songs, const ReadAheadOptions& readAhead,
                  const std::string& indexPath, const std::function<bool(CheckedSong&&)>& take) {
  const std::int64_t began = wallClockNs();
  std::string problem;  // the song list's scan tells it
  std::unique_ptr<SongIndex> index = openSongIndex(indexPath, problem);
  std::unordered_map<std::string, KeptCheck> kept;
  try {
    if (index) kept = keptChecks(*index, songs);
  } catch (const RuntimeError&) {
    // After a failed read the check goes on without the index, with no kept checks and nothing
    // stored afterwards.
    index.reset();
  }
  std::vector<std::pair<std::string, IndexedFindings>> fresh;
  CheckSongsInOrder(
      songs, readAhead,
      [&](CheckedSong&& song) {
        const auto earlier = kept.find(song.path);
        // A kept check counts as known only when its stamp equals the song's current stamp.
        const bool known = earlier != kept.end() && earlier->second.stamp == song.stamp;
        // A result is stored only when there is an index, the song was not known with this stamp,
        // and its stamp is settled relative to the time the check began.
        if (index && !known && settledBefore(song.stamp, began)) {
          if (std::optional<KeptCheck> check = keptOf(song)) fresh.emplace_back(song.path, packedCheck(*check));
        }
        // take's answer is passed through, so a false from it ends the check, and what was
        // gathered is still stored below.
        return take(std::move(song));
      },
      kept);
  try {
    // All fresh results are written in one call after the run.
    if (index && !fresh.empty()) index->storeFindings(fresh);
  } catch (const RuntimeError&) {
    // Only the next check's speed is lost.
  }
}

}  // namespace melvo
