#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace melvo {

// The steps of a file rewrite, in order; a test can make any of them fail.
enum class WriteStep { Create, Write, Flush, Rename };

// What a file keeps when it is replaced, and what a new copy takes over from
// its source: its permission bits, its group and its extended attributes,
// which carry its access control list. The group and the attributes are
// kept where the user may set them.
struct FileMetadata {
  mode_t mode = 0;
  std::optional<gid_t> group;
  std::vector<std::pair<std::string, std::string>> attributes;  // name, value
};

// The metadata of an open file.
FileMetadata metadataOf(int fd);

// Writes the new content through write, in one piece or in many.
using ContentWriter = std::function<void(const std::function<void(std::string_view)>& write)>;

// Replaces the content of the file at path (created when missing) with what
// content writes. A symbolic link is resolved first, so the link stays a
// link. The content goes to a temporary file in the target's folder, which
// has no name where the file system allows that (a program killed while
// writing leaves nothing) and otherwise a short one that never ends in
// "txt" and holds the writer's process id; it is flushed and then put in
// the target's place, keeping the target's metadata. A temporary file that
// a killed writer left in the folder is removed first. Where that would
// change the file's owner or break its other hard links, the file is
// overwritten in place instead. A target that exists but may not be written
// fails with error 70; one that exists when replace is false fails with
// error 58. On any failure the old file is whole, no temporary file is left
// behind and a RuntimeError names the step, the file and the cause. A file
// that is created takes newFile's metadata, or 0666 less the umask. Paths of
// any length are reached through their folders.
void replaceFile(const std::string& path, const ContentWriter& content,
                 const std::optional<FileMetadata>& newFile = std::nullopt, bool replace = true);

// replaceFile with the given bytes as the content.
void replaceFileContents(const std::string& path, std::string_view bytes,
                         const std::optional<FileMetadata>& newFile = std::nullopt);

// Test seam: called before each step; a non-zero errno value it returns makes
// that step fail as if the system had failed it. An empty function clears it.
using WriteFaultHook = std::function<int(WriteStep step, const std::string& path)>;
void setWriteFaultHook(WriteFaultHook hook);

}  // namespace melvo
