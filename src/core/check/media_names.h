#pragma once

#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/files/opened_folder.h"

namespace melvo {

// A folder, held open, and its names as media look-ups compare them.
struct FolderNames {
  std::shared_ptr<const OpenedFolder> folder;  // null when it cannot be opened
  struct Name {
    std::string bytes;   // as on the disk
    std::string shown;   // as text
    std::string folded;  // without letter case, in NFC
  };
  std::vector<Name> files;  // regular files, in byte order
  std::vector<Name> folders;
  std::unordered_multimap<std::string, std::size_t> filesByFolded;
  std::unordered_multimap<std::string, std::size_t> foldersByFolded;
};

// The listings of the folders a check looks into, each listed once while
// it is among the last few used, so that songs sharing a folder share its
// listing; a song is opened through its folder's. Safe to use from
// several threads.
class FolderListings {
 public:
  // An empty listing for a folder that cannot be listed.
  std::shared_ptr<const FolderNames> of(const std::string& folder);

 private:
  using Recent = std::list<std::pair<std::string, std::shared_ptr<const FolderNames>>>;
  static constexpr std::size_t kKept = 64;
  std::mutex m_mutex;
  Recent m_recent;  // most recent first
  std::unordered_map<std::string, Recent::iterator> m_byFolder;
};

// Where a media tag's value leads, seen from the song's folder.
struct MediaLookup {
  enum class Outcome { Found, OtherCase, Missing, Outside };
  Outcome outcome = Outcome::Missing;
  // For OtherCase: the value as it would name each file that matches but
  // for letter case or Unicode form, its separators and every other
  // character as they are, in byte order of the files' names.
  std::vector<std::string> matches;
  // For Missing: a file of that name lies there, its name stored in
  // another encoding than UTF-8.
  bool otherEncoding = false;
};

// Looks a media tag's value (text) up from a song's folder, by the bytes a
// game opens for it: its UTF-8. "/" and "\" in a value separate folders
// below the song's folder; an absolute value, or one that climbs out with
// "..", lies outside. A name whose bytes are the value's is found; one that
// is valid UTF-8 and equal to it after case folding and NFC matches but for
// letter case; one stored in another encoding is not found, as a game does
// not find it.
MediaLookup findMedia(FolderListings& listings, const std::string& songFolder, std::string_view value);

}  // namespace melvo
