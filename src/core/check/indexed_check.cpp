#include "core/check/indexed_check.h"

#include <charconv>
#include <memory>

#include "core/base/runtime_error.h"
#include "core/library/index_cache.h"

namespace melvo {
namespace {

// Fields as their length, ":" and their bytes, one after another.
void addField(std::string& packed, std::string_view field) {
  ((packed += std::to_string(field.size())) += ':') += field;
}

std::optional<std::vector<std::string>> fieldsOf(std::string_view packed) {
  std::vector<std::string> fields;
  while (!packed.empty()) {
    std::size_t length = 0;
    const auto [end, error] = std::from_chars(packed.data(), packed.data() + packed.size(), length);
    const auto lengthBytes = static_cast<std::size_t>(end - packed.data());
    if (error != std::errc() || lengthBytes == packed.size() || *end != ':') return std::nullopt;
    packed.remove_prefix(lengthBytes + 1);
    if (length > packed.size()) return std::nullopt;
    fields.emplace_back(packed.substr(0, length));
    packed.remove_prefix(length);
  }
  return fields;
}

// An enum's value stored as its number, from 0 to last.
template <typename Enum>
std::optional<Enum> numberOf(const std::string& field, int last) {
  int number = -1;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), number);
  if (error != std::errc() || end != field.data() + field.size() || number < 0 || number > last) return std::nullopt;
  return static_cast<Enum>(number);
}

// What the index kept of the songs; one that holds what does not unpack is
// damaged, and is made anew.
std::unordered_map<std::string, KeptCheck> keptChecks(SongIndex& index, const std::vector<std::string>& songs) {
  std::unordered_map<std::string, KeptCheck> kept;
  for (const auto& [path, stored] : index.findings(songs)) {
    std::optional<KeptCheck> check = unpackedCheck(stored);
    if (!check) {
      index.makeAnewAsDamaged();
      return {};
    }
    kept.emplace(path, std::move(*check));
  }
  return kept;
}

// A duplicate's other copies, packed as fields of their own.
std::string packedPaths(const std::vector<std::string>& paths) {
  std::string packed;
  for (const std::string& path : paths) addField(packed, path);
  return packed;
}

}  // namespace

// The media files' fields: tag and value for each. The findings' fields:
// the song's artist and title, then seven for each finding.
constexpr std::size_t kFieldsPerFinding = 7;

IndexedFindings packedCheck(const KeptCheck& kept) {
  IndexedFindings packed{kept.stamp, {}, {}};
  for (const auto& [tag, value] : kept.media) {
    addField(packed.media, tag);
    addField(packed.media, value);
  }
  addField(packed.findings, kept.name.artist);
  addField(packed.findings, kept.name.title);
  for (const Finding& finding : kept.findings) {
    addField(packed.findings, std::to_string(static_cast<int>(finding.problem)));
    addField(packed.findings, finding.tag);
    addField(packed.findings, finding.detail);
    addField(packed.findings, finding.fixedValue);
    addField(packed.findings, std::to_string(static_cast<int>(finding.encoding)));
    addField(packed.findings, finding.guessed ? "1" : "0");
    addField(packed.findings, packedPaths(finding.others));
  }
  return packed;
}

std::optional<KeptCheck> unpackedCheck(const IndexedFindings& stored) {
  const std::optional<std::vector<std::string>> media = fieldsOf(stored.media);
  const std::optional<std::vector<std::string>> findings = fieldsOf(stored.findings);
  if (!media || !findings || media->size() % 2 != 0 || findings->size() < 2 ||
      (findings->size() - 2) % kFieldsPerFinding != 0) {
    return std::nullopt;
  }
  KeptCheck kept{stored.stamp, {}, {}, {(*findings)[0], (*findings)[1]}};
  for (std::size_t i = 0; i < media->size(); i += 2) kept.media.push_back({(*media)[i], (*media)[i + 1]});
  for (std::size_t i = 2; i < findings->size(); i += kFieldsPerFinding) {
    const std::optional<Problem> problem = numberOf<Problem>((*findings)[i], kProblemKinds - 1);
    const std::optional<TextEncoding> encoding =
        numberOf<TextEncoding>((*findings)[i + 4], static_cast<int>(kLastTextEncoding));
    const std::string& guessed = (*findings)[i + 5];
    std::optional<std::vector<std::string>> others = fieldsOf((*findings)[i + 6]);
    if (!problem || !encoding || (guessed != "0" && guessed != "1") || !others) return std::nullopt;
    Finding& finding = kept.findings.emplace_back(*problem, (*findings)[i + 1], (*findings)[i + 2], (*findings)[i + 3]);
    finding.encoding = *encoding;
    finding.guessed = guessed == "1";
    finding.others = std::move(*others);
  }
  return kept;
}

Duplicates RunIndexedCheck(const std::vector<std::string>& songs, const ReadAheadOptions& readAhead,
                           const std::string& indexPath, const std::function<bool(CheckedSong&&)>& take) {
  const std::int64_t began = wallClockNs();
  std::string problem;  // the song list's scan tells it
  std::unique_ptr<SongIndex> index = openSongIndex(indexPath, problem);
  std::unordered_map<std::string, KeptCheck> kept;
  try {
    if (index) kept = keptChecks(*index, songs);
  } catch (const RuntimeError&) {
    index.reset();
  }
  std::vector<std::pair<std::string, IndexedFindings>> fresh;
  Duplicates duplicates = CheckSongsInOrder(
      songs, readAhead,
      [&](CheckedSong&& song) {
        const auto earlier = kept.find(song.path);
        const bool known = earlier != kept.end() && earlier->second.stamp == song.stamp;
        if (index && !known && settledBefore(song.stamp, began)) {
          if (std::optional<KeptCheck> check = keptOf(song)) fresh.emplace_back(song.path, packedCheck(*check));
        }
        return take(std::move(song));
      },
      kept);
  try {
    if (index && !fresh.empty()) index->storeFindings(fresh);
  } catch (const RuntimeError&) {
    // Only the next check's speed is lost.
  }
  return duplicates;
}

}  // namespace melvo
