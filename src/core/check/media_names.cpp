#include "core/check/media_names.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "core/base/runtime_error.h"
#include "core/files/opened_folder.h"
#include "core/files/path_text.h"
#include "core/text/text_codec.h"
#include "core/text/text_folding.h"

namespace melvo {
namespace {

std::vector<FolderNames::Name> namesOf(const std::vector<std::string>& listed,
                                       std::unordered_multimap<std::string, std::size_t>& byFolded) {
  std::vector<FolderNames::Name> names;
  names.reserve(listed.size());
  for (const std::string& bytes : listed) {
    std::string shown = displayText(bytes);
    std::string folded = foldedName(shown);
    byFolded.emplace(folded, names.size());
    names.push_back({bytes, std::move(shown), std::move(folded)});
  }
  return names;
}

std::shared_ptr<const FolderNames> listFolder(const std::string& folder) {
  auto names = std::make_shared<FolderNames>();
  try {
    std::vector<std::string> files;
    std::vector<std::string> folders;
    auto opened = std::make_shared<OpenedFolder>(folder);
    opened->list(files, folders);
    names->folder = std::move(opened);
    names->files = namesOf(files, names->filesByFolded);
    names->folders = namesOf(folders, names->foldersByFolded);
  } catch (const RuntimeError&) {
    // Nothing can be found in a folder that cannot be listed.
  }
  return names;
}

// A part of a value that names a folder or the file: where it stands.
struct Part {
  std::size_t start;
  std::size_t length;
};

// The folders and the file name a value leads to, without "." and empty
// parts; nothing when it leads outside the song's folder.
std::optional<std::vector<Part>> partsOf(std::string_view value) {
  const bool drive = value.size() >= 2 && std::isalpha(static_cast<unsigned char>(value[0])) && value[1] == ':';
  if (value.starts_with('/') || value.starts_with('\\') || drive) return std::nullopt;
  std::vector<Part> parts;
  for (std::size_t start = 0; start <= value.size();) {
    const std::size_t end = std::min(value.find_first_of("/\\", start), value.size());
    const std::string_view part = value.substr(start, end - start);
    if (part == "..") {
      if (parts.empty()) return std::nullopt;
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back({start, part.size()});
    }
    start = end + 1;
  }
  return parts;
}

struct Candidate {
  std::vector<std::string> names;  // the folders and the file on the way, as on the disk
  bool exact;
};

// The value with each of its parts spelled as the names on the way are.
std::string respelled(std::string_view value, const std::vector<Part>& parts, const Candidate& candidate) {
  std::string spelled(value);
  for (std::size_t i = parts.size(); i-- > 0;) spelled.replace(parts[i].start, parts[i].length, candidate.names[i]);
  return spelled;
}

}  // namespace

std::shared_ptr<const FolderNames> FolderListings::of(const std::string& folder) {
  {
    const std::lock_guard lock(m_mutex);
    if (const auto found = m_byFolder.find(folder); found != m_byFolder.end()) {
      m_recent.splice(m_recent.begin(), m_recent, found->second);
      return found->second->second;
    }
  }
  std::shared_ptr<const FolderNames> names = listFolder(folder);
  const std::lock_guard lock(m_mutex);
  if (m_byFolder.contains(folder)) return names;  // listed on another thread meanwhile
  m_recent.emplace_front(folder, names);
  m_byFolder.emplace(folder, m_recent.begin());
  if (m_recent.size() > kKept) {
    m_byFolder.erase(m_recent.back().first);
    m_recent.pop_back();
  }
  return names;
}

MediaLookup findMedia(FolderListings& listings, const std::string& songFolder, std::string_view value) {
  const std::optional<std::vector<Part>> parts = partsOf(value);
  if (!parts) return {MediaLookup::Outcome::Outside, {}, false};
  // A game opens the value's UTF-8; characters that stand for bytes are
  // those bytes. Separators are ASCII, so its parts are the value's.
  const std::string opened = encodeText(value, TextEncoding::Utf8);
  const std::vector<Part> openedParts = *partsOf(opened);
  MediaLookup lookup;
  std::vector<Candidate> here{{{}, true}};
  for (std::size_t i = 0; i < parts->size() && !here.empty(); ++i) {
    const bool isFile = i + 1 == parts->size();
    const std::string wanted = opened.substr(openedParts[i].start, openedParts[i].length);
    const std::string folded = foldedName(std::string(value.substr((*parts)[i].start, (*parts)[i].length)));
    std::vector<Candidate> next;
    for (const Candidate& candidate : here) {
      std::string folder = songFolder;
      for (const std::string& name : candidate.names) folder = joinPath(folder, name);
      const std::shared_ptr<const FolderNames> names = listings.of(folder);
      const auto& entries = isFile ? names->files : names->folders;
      const auto [first, last] = (isFile ? names->filesByFolded : names->foldersByFolded).equal_range(folded);
      for (auto it = first; it != last; ++it) {
        const FolderNames::Name& name = entries[it->second];
        if (name.bytes != wanted && !isValidUtf8(name.bytes)) {
          lookup.otherEncoding = true;
          continue;
        }
        Candidate longer = candidate;
        longer.names.push_back(name.bytes);
        longer.exact = candidate.exact && name.bytes == wanted;
        next.push_back(std::move(longer));
      }
    }
    here = std::move(next);
  }
  if (parts->empty() || here.empty()) return lookup;
  lookup.otherEncoding = false;
  if (std::any_of(here.begin(), here.end(), [](const Candidate& c) { return c.exact; })) {
    lookup.outcome = MediaLookup::Outcome::Found;
    return lookup;
  }
  lookup.outcome = MediaLookup::Outcome::OtherCase;
  for (const Candidate& candidate : here) lookup.matches.push_back(respelled(value, *parts, candidate));
  std::sort(lookup.matches.begin(), lookup.matches.end());
  return lookup;
}

}  // namespace melvo
