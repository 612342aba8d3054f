#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace melvo {

// The steps of a file rewrite, in order; a test can make any of them fail.
enum class WriteStep { Create, Write, Flush, Rename };

// Replaces the content of the file at path (created when missing) with
// bytes. A symbolic link is resolved first, so the link stays a link. The
// text goes to a temporary file in the target's folder, is flushed and then
// renamed over the target, keeping its permission bits. Where a rename would
// change the file's owner or break its other hard links, the file is
// overwritten in place instead. A target that exists but may not be written
// fails with error 70. On any failure the old file is whole, no temporary
// file is left behind and a RuntimeError names the step, the file and the
// cause. A file that is created gets newFileMode, or 0666 less the umask.
void replaceFileContents(const std::string& path, std::string_view bytes,
                         std::optional<mode_t> newFileMode = std::nullopt);

// Test seam: called before each step; a non-zero errno value it returns makes
// that step fail as if the system had failed it. An empty function clears it.
using WriteFaultHook = std::function<int(WriteStep step, const std::string& path)>;
void setWriteFaultHook(WriteFaultHook hook);

}  // namespace melvo
