/*
 * Keeps a library check's per-song results in a song index between runs. indexedFindingsOf and
 * keptCheckOf convert both ways, storing kinds by their id and encodings by their name.
 * RunIndexedCheck loads what the index holds for the listed songs and hands it to
 * CheckSongsInOrder, so that songs whose stamp is unchanged are not read. It stores the findings
 * of songs read anew, in parts of kFindingsPerPart. Any RuntimeError from the index drops it for
 * the rest of the run and costs only speed.
 */
#include "core/check/indexed_check.h"

#include <algorithm>
#include <cstddef>
#include <memory>

#include "core/base/runtime_error.h"
#include "core/library/index_cache.h"

namespace melvo {
namespace {

// The findings read from or written to the index at a time, so that a large
// library's findings are never all held twice.
constexpr std::size_t kFindingsPerPart = 4096;

// What the index kept of the songs; one that holds what does not convert is
// damaged, and is made anew.
std::unordered_map<std::string, KeptCheck> keptChecks(SongIndex& index, const std::vector<std::string>& songs) {
  std::unordered_map<std::string, KeptCheck> kept;
  kept.reserve(songs.size());
  // The paths are looked up in slices: 10000 songs take three calls, of 4096, 4096 and 1808 paths.
  for (std::size_t first = 0; first < songs.size(); first += kFindingsPerPart) {
    const auto end = songs.begin() + static_cast<std::ptrdiff_t>(std::min(songs.size(), first + kFindingsPerPart));
    for (auto& [path, stored] : index.findings({songs.begin() + static_cast<std::ptrdiff_t>(first), end})) {
      std::optional<KeptCheck> check = keptCheckOf(stored);
      if (!check) {
        // A single entry that does not convert discards everything loaded so far, so every song is
        // read anew. The index stays open, and fresh findings still go to it.
        index.makeAnewAsDamaged();
        return {};
      }
      kept.emplace(path, std::move(*check));
    }
  }
  return kept;
}

}  // namespace

IndexedFindings indexedFindingsOf(const KeptCheck& kept) {
  // The findings stored are those keptOf kept, so they hold no media or duplicate findings.
  IndexedFindings indexed{kept.stamp, kept.name.artist, kept.name.title, {}, {}};
  for (const auto& [tag, value] : kept.media) indexed.media.emplace_back(tag, value);
  for (const Finding& finding : kept.findings) {
    indexed.findings.push_back({std::string(problemId(finding.problem)), finding.tag, finding.detail,
                                finding.fixedValue, encodingName(finding.encoding), finding.guessed});
  }
  return indexed;
}

std::optional<KeptCheck> keptCheckOf(const IndexedFindings& stored) {
  KeptCheck kept{stored.stamp, {}, {}, {stored.artist, stored.title}};
  for (const auto& [tag, value] : stored.media) kept.media.push_back({tag, value});
  for (const IndexedFinding& indexed : stored.findings) {
    const std::optional<Problem> problem = problemWithId(indexed.kind);
    const std::optional<TextEncoding> encoding = encodingNamed(indexed.encoding);
    // The name must convert back to exactly the stored text. An encoding reached through another
    // spelling counts as damage.
    if (!problem || !encoding || encodingName(*encoding) != indexed.encoding) return std::nullopt;
    Finding& finding = kept.findings.emplace_back(*problem, indexed.tag, indexed.detail, indexed.fixedValue);
    finding.encoding = *encoding;
    finding.guessed = indexed.guessed;
  }
  return kept;
}

Duplicates RunIndexedCheck(const std::vector<std::string>& songs, const ReadAheadOptions& readAhead,
                           const std::string& indexPath, const std::function<bool(CheckedSong&&)>& take) {
  // The check's start, against which settledBefore judges each song's stamp.
  const std::int64_t began = wallClockNs();
  std::string problem;  // the song list's scan tells it
  std::unique_ptr<SongIndex> index = openSongIndex(indexPath, problem);
  std::unordered_map<std::string, KeptCheck> kept;
  try {
    if (index) kept = keptChecks(*index, songs);
  } catch (const RuntimeError&) {
    // With the index dropped, kept stays empty and every song is read.
    index.reset();
  }
  std::vector<std::pair<std::string, IndexedFindings>> fresh;
  // What was read anew goes to the index in parts.
  const auto keepFresh = [&] {
    try {
      if (index && !fresh.empty()) index->storeFindings(fresh);
    } catch (const RuntimeError&) {
      index.reset();  // only the next check's speed is lost
    }
    fresh.clear();
  };
  Duplicates duplicates = CheckSongsInOrder(
      songs, readAhead,
      [&](CheckedSong&& song) {
        const auto earlier = kept.find(song.path);
        // A kept entry is only used when the song's stamp is unchanged; otherwise its findings are
        // read and stored again.
        const bool known = earlier != kept.end() && earlier->second.stamp == song.stamp;
        // Songs that settledBefore does not accept against the check's start are not stored, so
        // the next check reads them again.
        if (index && !known && settledBefore(song.stamp, began)) {
          // keptOf gives nothing for an unreadable song, so such songs are never stored.
          if (std::optional<KeptCheck> check = keptOf(song)) fresh.emplace_back(song.path, indexedFindingsOf(*check));
          if (fresh.size() >= kFindingsPerPart) keepFresh();
        }
        // take's answer is passed on. When take stops the check early, the final keepFresh still
        // stores what was gathered.
        return take(std::move(song));
      },
      kept);
  // Stores the last part, which is smaller than kFindingsPerPart.
  keepFresh();
  return duplicates;
}

}  // namespace melvo
