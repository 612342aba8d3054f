#include "library/folder_scan.h"

#include <array>
#include <optional>
#include <unordered_set>
#include <utility>

#include "common/ascii.h"
#include "common/runtime_error.h"
#include "library/file_system.h"
#include "library/opened_folder.h"
#include "library/song_file_tools.h"
#include "library/song_header.h"

namespace melvo {
namespace {

// The tags shown in the song list, for sub-items 2 to 5.
const std::array<std::string, 4> kListedTags = {"#ARTIST", "#TITLE", "#GENRE", "#EDITION"};

bool isSongFileName(const std::string& name) {
  if (name.size() < 3) return false;
  const char* last = name.data() + name.size() - 3;
  return asciiLower(last[0]) == 't' && asciiLower(last[1]) == 'x' && asciiLower(last[2]) == 't';
}

struct FolderId {
  dev_t device;
  ino_t inode;
  bool operator==(const FolderId&) const = default;
};

struct FolderIdHash {
  std::size_t operator()(const FolderId& id) const noexcept {
    return std::hash<ino_t>()(id.inode) * 31 + std::hash<dev_t>()(id.device);
  }
};

// A folder whose files are done and whose sub-folders are being walked.
struct PendingFolder {
  std::string path;
  std::vector<std::string> subFolders;
  std::size_t next = 0;
};

// One run of BuildFileList. The walk keeps its own stack of folders instead
// of recursing, so the depth of the tree is no limit.
class FolderScan {
 public:
  FolderScan(SongRowStore& rows, const ScanYield& yield) : m_rows(rows), m_yield(yield) {}

  ScanResult run(const std::string& folderPath);

 private:
  bool goOn() {
    m_result.stopped = m_yield && !m_yield();
    return !m_result.stopped;
  }
  void walkSubFolders();
  bool list(std::optional<OpenedFolder>& folder, PendingFolder& pending);
  bool enter(const OpenedFolder& folder, PendingFolder pending);
  void addSong(const OpenedFolder& folder, const std::string& folderPath, const std::string& name);

  SongRowStore& m_rows;
  const ScanYield& m_yield;
  ScanResult m_result;
  std::vector<PendingFolder> m_pending;
  std::unordered_set<FolderId, FolderIdHash> m_entered;
  std::vector<std::string> m_files;  // reused from folder to folder
  std::array<std::string, 4> m_values;
  std::optional<TextEncoding> m_encoding;
};

ScanResult FolderScan::run(const std::string& folderPath) {
  if (folderPath.empty()) return m_result;
  std::optional<OpenedFolder> folder;
  PendingFolder root;
  try {
    root.path = folderPath;
    list(folder, root);
    root.path = folder->path();
  } catch (const RuntimeError& failure) {
    throw failure.prefixed(kLibraryErrorPrefix);
  }
  // A link up to a folder that holds this one would lead back into it, or,
  // for "/", over the whole machine: such folders count as entered.
  for (const auto& [device, inode] : folder->ancestors()) m_entered.insert({device, inode});
  if (enter(*folder, std::move(root))) walkSubFolders();
  return m_result;
}

// Walks the queued sub-folders depth first, until all are done or the yield
// stops the scan.
void FolderScan::walkSubFolders() {
  while (!m_pending.empty()) {
    PendingFolder& parent = m_pending.back();
    if (parent.next == parent.subFolders.size()) {
      m_pending.pop_back();
      continue;
    }
    PendingFolder child{fileSystem().BuildPath(parent.path, parent.subFolders[parent.next++]), {}, 0};
    if (!goOn()) return;
    std::optional<OpenedFolder> folder;
    try {
      if (!list(folder, child)) continue;
    } catch (const RuntimeError& failure) {
      m_result.skipped.push_back({std::move(child.path), failure.number(), failure.description()});
      continue;
    }
    if (!enter(*folder, std::move(child))) return;
  }
}

// Opens the folder at pending.path and lists it, unless it has been entered
// before in this scan (through a link); false then.
bool FolderScan::list(std::optional<OpenedFolder>& folder, PendingFolder& pending) {
  folder.emplace(fileSystem().GetFolder(pending.path));
  if (!m_entered.insert({folder->device(), folder->inode()}).second) return false;
  folder->list(m_files, pending.subFolders);
  return true;
}

// Adds the songs of a listed folder and queues its sub-folders; false when
// the yield stopped the scan.
bool FolderScan::enter(const OpenedFolder& folder, PendingFolder pending) {
  for (const std::string& name : m_files) {
    if (isSongFileName(name)) addSong(folder, pending.path, name);
    if (!goOn()) return false;
  }
  m_pending.push_back(std::move(pending));
  return true;
}

// Reads the listed tags of one song before its row is added, so a song that
// cannot be read gets no row and is reported as skipped.
void FolderScan::addSong(const OpenedFolder& folder, const std::string& folderPath, const std::string& name) {
  std::string path = fileSystem().BuildPath(folderPath, name);
  try {
    SongHeader header(folder.openTextFile(name, path));
    for (std::size_t i = 0; i < kListedTags.size(); ++i) m_values[i] = header.tagValue(kListedTags[i]);
    m_encoding = header.encoding();
  } catch (const RuntimeError& failure) {
    m_result.skipped.push_back({std::move(path), failure.number(), failure.description()});
    return;
  }
  const SongRowStore::RowHandle row = m_rows.addRow(name);
  if (m_encoding) m_rows.setEncoding(row, *m_encoding);
  m_rows.setSubItem(row, 1, folderPath);
  for (std::size_t i = 0; i < m_values.size(); ++i) m_rows.setSubItem(row, static_cast<int>(i) + 2, m_values[i]);
}

}  // namespace

ScanResult BuildFileList(const std::string& folderPath, SongRowStore& rows, const ScanYield& yield) {
  return FolderScan(rows, yield).run(folderPath);
}

}  // namespace melvo
