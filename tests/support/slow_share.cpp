#define FUSE_USE_VERSION FUSE_MAKE_VERSION(3, 12)
#include "slow_share.h"

#include <dirent.h>
#include <fcntl.h>
#include <fuse3/fuse.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string_view>
#include <thread>

namespace melvo::test {

namespace {

// What the file system serves: handed to fuse_new as its own data.
struct Source {
  std::string root;
  std::chrono::microseconds delay;
  std::string hangingName;
  std::mutex mutex;
  std::condition_variable released;
  int hanging = 0;
  bool stopping = false;
};

Source& sourceOfRequest() { return *static_cast<Source*>(fuse_get_context()->private_data); }

// The source path of a path in the share, after the round trip.
std::string sourcePath(const char* path) {
  const Source& source = sourceOfRequest();
  std::this_thread::sleep_for(source.delay);
  return source.root + path;
}

// A read of a hanging file waits until the share goes, or until the
// process reading is killed: a network file system in the kernel lets a
// killed process go, and so does this one (it honours interrupts).
// Returns whether it hung.
bool hangIfAsked(const char* path) {
  Source& source = sourceOfRequest();
  const std::string_view name(path);
  if (source.hangingName.empty() || !name.ends_with("/" + source.hangingName)) return false;
  std::unique_lock lock(source.mutex);
  ++source.hanging;
  while (!source.stopping && fuse_interrupted() == 0) source.released.wait_for(lock, std::chrono::milliseconds(10));
  --source.hanging;
  return true;
}

void* init(fuse_conn_info*, fuse_config* config) {
  config->entry_timeout = 0;
  config->attr_timeout = 0;
  config->negative_timeout = 0;
  config->direct_io = 1;
  config->use_ino = 1;
  // A request whose process is killed is interrupted (see hangIfAsked): the
  // library tells its thread with SIGUSR1, which must not end this process.
  config->intr = 1;
  struct sigaction ignored {};
  ignored.sa_handler = [](int) {};
  ::sigaction(SIGUSR1, &ignored, nullptr);
  return fuse_get_context()->private_data;
}

int getattr(const char* path, struct stat* status, fuse_file_info*) {
  return ::lstat(sourcePath(path).c_str(), status) == 0 ? 0 : -errno;
}

int readlink(const char* path, char* buffer, size_t size) {
  const ssize_t length = ::readlink(sourcePath(path).c_str(), buffer, size - 1);
  if (length < 0) return -errno;
  buffer[length] = '\0';
  return 0;
}

int readdir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*, fuse_readdir_flags) {
  DIR* folder = ::opendir(sourcePath(path).c_str());
  if (folder == nullptr) return -errno;
  while (const dirent* entry = ::readdir(folder)) {
    struct stat status {};
    status.st_ino = entry->d_ino;
    status.st_mode = static_cast<mode_t>(DTTOIF(entry->d_type));
    if (fill(buffer, entry->d_name, &status, 0, static_cast<fuse_fill_dir_flags>(0)) != 0) break;
  }
  ::closedir(folder);
  return 0;
}

int open(const char* path, fuse_file_info* file) {
  const int fd = ::open(sourcePath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -errno;
  file->fh = static_cast<uint64_t>(fd);
  return 0;
}

int read(const char* path, char* buffer, size_t size, off_t offset, fuse_file_info* file) {
  sourcePath(path);
  if (hangIfAsked(path)) return -EINTR;
  const ssize_t got = ::pread(static_cast<int>(file->fh), buffer, size, offset);
  return got < 0 ? -errno : static_cast<int>(got);
}

int release(const char* path, fuse_file_info* file) {
  sourcePath(path);
  ::close(static_cast<int>(file->fh));
  return 0;
}

fuse_operations operations() {
  fuse_operations ops{};
  ops.init = init;
  ops.getattr = getattr;
  ops.readlink = readlink;
  ops.readdir = readdir;
  ops.open = open;
  ops.read = read;
  ops.release = release;
  return ops;
}

}  // namespace

struct SlowShare::Server {
  Source source;
  fuse* session = nullptr;
  std::thread loop{};
};

SlowShare::SlowShare(const std::string& source, const std::string& mountPoint, std::chrono::microseconds delay,
                     const std::string& hangingName)
    : m_server(std::make_unique<Server>()) {
  m_server->source.root = source;
  m_server->source.delay = delay;
  m_server->source.hangingName = hangingName;
  char program[] = "slow_share";
  char option[] = "-o";
  char readOnly[] = "ro,fsname=slow_share";
  char* argv[] = {program, option, readOnly, nullptr};
  fuse_args args = FUSE_ARGS_INIT(3, argv);
  const fuse_operations ops = operations();
  m_server->session = fuse_new(&args, &ops, sizeof ops, &m_server->source);
  fuse_opt_free_args(&args);
  if (m_server->session == nullptr) {
    m_error = "the FUSE session could not be made";
    return;
  }
  if (fuse_mount(m_server->session, mountPoint.c_str()) != 0) {
    m_error = "cannot mount " + mountPoint + " (root or FUSE permission and /dev/fuse are needed)";
    return;
  }
  m_mounted = true;
  m_server->loop = std::thread([session = m_server->session] {
    fuse_loop_config* config = fuse_loop_cfg_create();
    // Enough threads that the share itself never limits how many requests
    // wait at once.
    fuse_loop_cfg_set_max_threads(config, 128);
    fuse_loop_cfg_set_idle_threads(config, 128);
    fuse_loop_mt(session, config);
    fuse_loop_cfg_destroy(config);
  });
}

int SlowShare::hangingReads() const {
  const std::lock_guard lock(m_server->source.mutex);
  return m_server->source.hanging;
}

SlowShare::~SlowShare() {
  {
    const std::lock_guard lock(m_server->source.mutex);
    m_server->source.stopping = true;
  }
  m_server->source.released.notify_all();
  if (m_server->session == nullptr) return;
  if (m_mounted) {
    fuse_exit(m_server->session);
    fuse_unmount(m_server->session);
    m_server->loop.join();
  }
  fuse_destroy(m_server->session);
}

}  // namespace melvo::test
