/*
 * Rewrites a file's contents. replaceFileContents resolves links and checks the target, then
 * either writes a hidden temporary file in the same folder and renames it over the target, or
 * overwrites the target in place when it has other hard links or another owner. Every system call
 * goes through runStep, which lets the process-wide fault hook fail any step and turns errno into
 * a RuntimeError.
 */
#include "common/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <utility>

#include "common/runtime_error.h"

namespace melvo {
namespace {

WriteFaultHook& faultHook() {
  static WriteFaultHook hook;
  return hook;
}

// Runs one step: the injected fault if there is one, otherwise the system
// call, which returns -1 and sets errno on failure.
template <typename Call>
void runStep(WriteStep step, const std::string& path, const char* operation, Call&& call) {
  int failure = faultHook() ? faultHook()(step, path) : 0;
  // A fault from the hook skips the real call entirely; errno is read only when the call itself
  // returned a negative value.
  if (failure == 0 && std::forward<Call>(call)() < 0) failure = errno;
  if (failure != 0) throw errorFromErrno(failure, operation, path);
}

// The file a path finally names, following symbolic links (also dangling ones).
std::string resolveLinks(const std::string& path) {
  namespace fs = std::filesystem;
  fs::path target = path;
  // The walk is capped at 40 hops, so a cycle of links ends with ELOOP instead of looping for
  // ever.
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    // symlink_status does not follow the link, so a dangling link is still seen; a path that does
    // not exist ends the walk as it stands.
    if (!fs::is_symlink(fs::symlink_status(target, ec))) return target.native();
    const fs::path next = fs::read_symlink(target, ec);
    if (ec) throw errorFromErrno(ec.value(), "Cannot follow the link", target.native());
    // A relative link target is relative to the link's folder: /a/b pointing to c resolves to
    // /a/c.
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  throw errorFromErrno(ELOOP, "Cannot follow the link", path);
}

void writeAll(int fd, std::string_view bytes, const std::string& path) {
  std::size_t done = 0;
  do {
    // A short write advances done and loops again, and each pass is a separate Write step for the
    // hook.
    runStep(WriteStep::Write, path, "Cannot write", [&] {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n >= 0) done += static_cast<std::size_t>(n);
      return n;
    });
  } while (done < bytes.size());
}

mode_t defaultFileMode() {
  // The umask can only be read by setting it, so it is set to 0 and restored at once; a mask of
  // 022 gives 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : m_fd(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  int get() const { return m_fd; }
  // Closes now, so that a failure of the close is seen.
  int close() { return ::close(std::exchange(m_fd, -1)); }

 private:
  int m_fd;
};

void overwriteInPlace(const std::string& target, std::string_view bytes) {
  int fd = -1;
  runStep(WriteStep::Create, target, "Cannot open", [&] { return fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC); });
  FileDescriptor file(fd);
  writeAll(file.get(), bytes, target);
  runStep(WriteStep::Write, target, "Cannot write",
          [&] { return ::ftruncate(file.get(), static_cast<off_t>(bytes.size())); });
  runStep(WriteStep::Flush, target, "Cannot flush", [&] { return ::fsync(file.get()); });
  runStep(WriteStep::Flush, target, "Cannot close", [&] { return file.close(); });
}

void replaceThroughTemporary(const std::string& target, std::string_view bytes, mode_t mode) {
  const std::filesystem::path targetPath(target);
  // The temporary sits beside the target so that the rename stays within one file system; mkostemp
  // fills in the XXXXXX.
  std::string temporary =
      (targetPath.parent_path() / ("." + targetPath.filename().native() + ".tmp-XXXXXX")).native();
  int fd = -1;
  runStep(WriteStep::Create, target, "Cannot create a temporary file for",
          [&] { return fd = ::mkostemp(temporary.data(), O_CLOEXEC); });
  FileDescriptor file(fd);
  try {
    // mkostemp creates the file with mode 0600, so the wanted mode is set before any content is
    // written.
    runStep(WriteStep::Create, target, "Cannot set the permissions of", [&] { return ::fchmod(file.get(), mode); });
    writeAll(file.get(), bytes, target);
    runStep(WriteStep::Flush, target, "Cannot flush", [&] { return ::fsync(file.get()); });
    runStep(WriteStep::Flush, target, "Cannot close", [&] { return file.close(); });
    runStep(WriteStep::Rename, target, "Cannot replace",
            [&] { return ::rename(temporary.c_str(), target.c_str()); });
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
}

}  // namespace

void setWriteFaultHook(WriteFaultHook hook) { faultHook() = std::move(hook); }

void replaceFileContents(const std::string& path, std::string_view bytes, std::optional<mode_t> newFileMode) {
  const std::string target = resolveLinks(path);
  struct stat st {};
  // Only a missing target (ENOENT) leads to creating the file; any other stat failure ends here.
  if (::stat(target.c_str(), &st) != 0) {
    if (errno != ENOENT) throw errorFromErrno(errno, "Cannot write", target);
    replaceThroughTemporary(target, bytes, newFileMode ? *newFileMode : defaultFileMode());
    return;
  }
  if (!S_ISREG(st.st_mode)) throw RuntimeError(err::PathFileAccess, "Cannot write \"" + target + "\": it is not a file");
  // The effective ids decide, as they do for the open that follows.
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) throw errorFromErrno(errno, "Cannot write", target);
  if (st.st_nlink > 1 || st.st_uid != ::geteuid()) {
    overwriteInPlace(target, bytes);
  } else {
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
    // file-type bits.
    replaceThroughTemporary(target, bytes, st.st_mode & 07777);
  }
}

}  // namespace melvo
