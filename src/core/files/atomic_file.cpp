#include "core/files/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <random>

#include "core/base/file_descriptor.h"
#include "core/base/runtime_error.h"
#include "core/files/path_anchor.h"
#include "core/files/path_text.h"

namespace melvo {
namespace {

WriteFaultHook& faultHook() {
  static WriteFaultHook hook;
  return hook;
}

// Tries one step: the injected fault if there is one, otherwise the system
// call, which returns -1 and sets errno on failure. Returns the errno value
// of a failure, 0 on success.
template <typename Call>
int tryStep(WriteStep step, const std::string& path, Call&& call) {
  const int failure = faultHook() ? faultHook()(step, path) : 0;
  if (failure != 0) return failure;
  return std::forward<Call>(call)() < 0 ? errno : 0;
}

template <typename Call>
void runStep(WriteStep step, const std::string& path, const char* operation, Call&& call) {
  if (const int failure = tryStep(step, path, std::forward<Call>(call)); failure != 0) {
    throw errorFromErrno(failure, operation, path);
  }
}

// A file as its folder, held open, and its name in that folder; paths of
// any length are reached this way.
struct Place {
  FileDescriptor folder;
  std::string name;
  std::string path;  // the whole path, for messages
};

Place openPlace(const std::string& path) {
  const std::string name = fileNameOf(path);
  if (name.empty()) throw errorFromErrno(EISDIR, "Cannot write", path);
  const std::string parent = parentFolderOf(path);
  const std::string folder = parent.empty() ? "." : parent;
  const PathAnchor anchor(folder);
  if (anchor.error() != 0) throw errorFromErrno(anchor.error(), "Cannot write", path);
  FileDescriptor fd(::openat(anchor.folder(), anchor.rest(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!fd.isOpen()) throw errorFromErrno(errno, "Cannot write", path);
  return {std::move(fd), name, path};
}

// The file a path finally names, following symbolic links (also dangling
// ones), so that a link stays a link.
Place resolveLinks(const std::string& path) {
  std::string current = path;
  for (int hops = 0; hops < 40; ++hops) {
    Place place = openPlace(current);
    struct stat status {};
    if (::fstatat(place.folder.get(), place.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISLNK(status.st_mode)) {
      return place;
    }
    std::string target(static_cast<std::size_t>(status.st_size) + 1, '\0');
    const ssize_t length = ::readlinkat(place.folder.get(), place.name.c_str(), target.data(), target.size());
    if (length < 0) throw errorFromErrno(errno, "Cannot follow the link", current);
    target.resize(static_cast<std::size_t>(length));
    current = target.starts_with('/') ? target : joinPath(parentFolderOf(current), target);
  }
  throw errorFromErrno(ELOOP, "Cannot follow the link", path);
}

mode_t defaultFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// What an existing file keeps: all of its metadata when it can be opened
// for reading, otherwise its permission bits and its group.
FileMetadata metadataOfExisting(const Place& place, const struct stat& status) {
  const FileDescriptor fd(
      ::openat(place.folder.get(), place.name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  if (fd.isOpen()) return metadataOf(fd.get());
  return {static_cast<mode_t>(status.st_mode & 07777), status.st_gid, {}};
}

// The group and the attributes are kept where the user may set them; where
// not, the file has what the system gives a new file.
void keptWherePermitted(int /*result*/) {}

// The permission bits are set last, so that they are the file's own
// whatever the group and the access control list did to them.
void applyMetadata(int fd, const FileMetadata& metadata, const std::string& path) {
  if (metadata.group) keptWherePermitted(::fchown(fd, static_cast<uid_t>(-1), *metadata.group));
  for (const auto& [name, value] : metadata.attributes) {
    keptWherePermitted(::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0));
  }
  runStep(WriteStep::Create, path, "Cannot set the permissions of", [&] { return ::fchmod(fd, metadata.mode); });
}

void writeAll(int fd, std::string_view bytes, const std::string& path) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    runStep(WriteStep::Write, path, "Cannot write", [&] {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n >= 0) done += static_cast<std::size_t>(n);
      return n;
    });
  }
}

// Writes the content to fd; returns how many bytes it wrote.
off_t writeContent(int fd, const ContentWriter& content, const std::string& path) {
  off_t total = 0;
  content([&](std::string_view bytes) {
    writeAll(fd, bytes, path);
    total += static_cast<off_t>(bytes.size());
  });
  return total;
}

void overwriteInPlace(const Place& place, const ContentWriter& content) {
  FileDescriptor file;
  runStep(WriteStep::Create, place.path, "Cannot open", [&] {
    file = FileDescriptor(::openat(place.folder.get(), place.name.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    return file.get();
  });
  const off_t size = writeContent(file.get(), content, place.path);
  runStep(WriteStep::Write, place.path, "Cannot write", [&] { return ::ftruncate(file.get(), size); });
  runStep(WriteStep::Flush, place.path, "Cannot flush", [&] { return ::fsync(file.get()); });
  runStep(WriteStep::Flush, place.path, "Cannot close", [&] { return file.close(); });
}

constexpr std::string_view kTemporaryPrefix = ".melvo-";
constexpr std::string_view kTemporarySuffix = ".tmp";

// A name for a temporary file beside the target: short, whatever the
// target's name, and never ending in "txt", so that a scan never takes a
// left-over for a song. It holds the writer's process id, so that a
// left-over can be told from a file another running copy is writing.
std::string temporaryName() {
  static std::mt19937 random(std::random_device{}());
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-";
  for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
  return name + std::string(kTemporarySuffix);
}

// The process that wrote a temporary file, from its name.
std::optional<pid_t> writerOf(std::string_view name) {
  if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) return std::nullopt;
  name.remove_prefix(kTemporaryPrefix.size());
  pid_t pid = 0;
  const auto [end, failure] = std::from_chars(name.data(), name.data() + name.size(), pid);
  if (failure != std::errc() || end == name.data() || *end != '-' || pid <= 0) return std::nullopt;
  return pid;
}

// A program killed between naming its temporary file and renaming it over
// the target leaves the file behind; it goes at the next write in its
// folder, once no process of its id runs.
void removeLeftoversOfGoneWriters(int folder) {
  const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* entries = listing < 0 ? nullptr : ::fdopendir(listing);
  if (entries == nullptr) {
    if (listing >= 0) ::close(listing);
    return;
  }
  while (const dirent* entry = ::readdir(entries)) {
    const std::optional<pid_t> writer = writerOf(entry->d_name);
    if (writer && *writer != ::getpid() && ::kill(*writer, 0) != 0 && errno == ESRCH) {
      ::unlinkat(folder, entry->d_name, 0);
    }
  }
  ::closedir(entries);
}

// The new content before it takes the target's place: a file without a name
// where the file system can make one, so that nothing is left if the
// program dies; otherwise a file with a temporary name.
class TemporaryFile {
 public:
  explicit TemporaryFile(const Place& place) : m_place(place) {
    const int failure = tryStep(WriteStep::Create, place.path, [&] { return open(".", O_TMPFILE); });
    if (failure == EOPNOTSUPP || failure == EISDIR || failure == EINVAL) {
      createNamed();
    } else if (failure != 0) {
      throw errorFromErrno(failure, kCreating, place.path);
    }
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (!m_name.empty()) ::unlinkat(m_place.folder.get(), m_name.c_str(), 0);
  }

  int fd() const { return m_file.get(); }

  // Puts the flushed and closed file in the target's place: replacing it,
  // or only where there is none.
  void putInPlace(bool replace) {
    const int folder = m_place.folder.get();
    const char* target = m_place.name.c_str();
    if (m_name.empty() && !replace) {
      runStep(WriteStep::Rename, m_place.path, kPlacing, [&] { return linkUnnamed(target); });
    } else if (m_name.empty()) {
      runStep(WriteStep::Rename, m_place.path, kPlacing, [&] { return linkUnnamedAtTemporaryName(); });
    }
    runStep(WriteStep::Flush, m_place.path, "Cannot close", [&] { return m_file.close(); });
    if (m_name.empty()) return;
    runStep(WriteStep::Rename, m_place.path, kPlacing, [&] {
      return replace ? ::renameat(folder, m_name.c_str(), folder, target)
                     : ::linkat(folder, m_name.c_str(), folder, target, 0);
    });
    if (replace) m_name.clear();
  }

 private:
  static constexpr const char* kCreating = "Cannot create a temporary file for";
  static constexpr const char* kPlacing = "Cannot replace";

  int open(const char* name, int flags) {
    m_file = FileDescriptor(::openat(m_place.folder.get(), name, O_WRONLY | O_CLOEXEC | flags, 0600));
    return m_file.get();
  }

  void createNamed() {
    for (int attempt = 0;; ++attempt) {
      const std::string name = temporaryName();
      const int failure =
          tryStep(WriteStep::Create, m_place.path, [&] { return open(name.c_str(), O_CREAT | O_EXCL); });
      if (failure == 0) {
        m_name = name;
        return;
      }
      if (failure != EEXIST || attempt == 100) throw errorFromErrno(failure, kCreating, m_place.path);
    }
  }

  int linkUnnamed(const char* name) {
    const std::string self = "/proc/self/fd/" + std::to_string(m_file.get());
    const int linked = ::linkat(AT_FDCWD, self.c_str(), m_place.folder.get(), name, AT_SYMLINK_FOLLOW);
    if (linked == 0 || errno != ENOENT) return linked;
    // Without /proc, a privileged user can still link the file itself.
    return ::linkat(m_file.get(), "", m_place.folder.get(), name, AT_EMPTY_PATH);
  }

  int linkUnnamedAtTemporaryName() {
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::string name = temporaryName();
      if (linkUnnamed(name.c_str()) == 0) {
        m_name = name;
        return 0;
      }
      if (errno != EEXIST) return -1;
    }
    return -1;
  }

  const Place& m_place;
  FileDescriptor m_file;
  std::string m_name;  // the temporary name it has, if any
};

void replaceThroughTemporary(const Place& place, const ContentWriter& content, const FileMetadata& metadata,
                             bool replace) {
  removeLeftoversOfGoneWriters(place.folder.get());
  TemporaryFile temporary(place);
  applyMetadata(temporary.fd(), metadata, place.path);
  writeContent(temporary.fd(), content, place.path);
  runStep(WriteStep::Flush, place.path, "Cannot flush", [&] { return ::fsync(temporary.fd()); });
  temporary.putInPlace(replace);
}

}  // namespace

FileMetadata metadataOf(int fd) {
  FileMetadata metadata;
  struct stat status {};
  if (::fstat(fd, &status) == 0) {
    metadata.mode = status.st_mode & 07777;
    metadata.group = status.st_gid;
  }
  const ssize_t listSize = ::flistxattr(fd, nullptr, 0);
  std::string names(listSize > 0 ? static_cast<std::size_t>(listSize) : 0, '\0');
  const ssize_t listed = names.empty() ? 0 : ::flistxattr(fd, names.data(), names.size());
  for (std::size_t start = 0; listed > 0 && start < static_cast<std::size_t>(listed);) {
    const std::string name = names.c_str() + start;
    start += name.size() + 1;
    const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
    std::string value(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    if (size >= 0 && ::fgetxattr(fd, name.c_str(), value.data(), value.size()) == size) {
      metadata.attributes.emplace_back(name, std::move(value));
    }
  }
  return metadata;
}

void setWriteFaultHook(WriteFaultHook hook) { faultHook() = std::move(hook); }

void replaceFile(const std::string& path, const ContentWriter& content, const std::optional<FileMetadata>& newFile,
                 bool replace) {
  const Place place = resolveLinks(path);
  struct stat status {};
  if (::fstatat(place.folder.get(), place.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) throw errorFromErrno(errno, "Cannot write", place.path);
    replaceThroughTemporary(place, content, newFile ? *newFile : FileMetadata{defaultFileMode(), {}, {}}, replace);
    return;
  }
  if (!replace) throw RuntimeError(err::FileAlreadyExists, "File already exists \"" + place.path + "\"");
  if (!S_ISREG(status.st_mode)) {
    throw RuntimeError(err::PathFileAccess, "Cannot write \"" + place.path + "\": it is not a file");
  }
  // The effective ids decide, as they do for the open that follows.
  if (::faccessat(place.folder.get(), place.name.c_str(), W_OK, AT_EACCESS) != 0) {
    throw errorFromErrno(errno, "Cannot write", place.path);
  }
  if (status.st_nlink > 1 || status.st_uid != ::geteuid()) {
    overwriteInPlace(place, content);
  } else {
    replaceThroughTemporary(place, content, metadataOfExisting(place, status), true);
  }
}

void replaceFileContents(const std::string& path, std::string_view bytes, const std::optional<FileMetadata>& newFile) {
  replaceFile(
      path, [bytes](const auto& write) { write(bytes); }, newFile);
}

}  // namespace melvo
