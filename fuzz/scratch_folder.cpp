/*
 * Gives the fuzzers a private temporary folder and plain file reading and writing inside it. The
 * folder is a function-local static, so mkdtemp runs on the first scratchPath call, and the
 * destructor removes the folder and all its contents during static destruction. Descriptor closes
 * its file descriptor when it goes out of scope, so each read or write opens and closes the file
 * once. Every failure ends in fail with the system's reason.
 */
#include "scratch_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "fuzz_check.h"

namespace melvo::fuzz {
namespace {

std::string systemReason() { return std::strerror(errno); }

class ScratchFolder {
 public:
  ScratchFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/melvo-fuzz-XXXXXX";
    // mkdtemp fills in the XXXXXX of pattern in place, so m_path holds the name that was actually
    // created.
    if (::mkdtemp(pattern.data()) == nullptr) fail("cannot create a scratch folder: " + systemReason());
    m_path = pattern;
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    std::error_code ignored;
    // Removal errors are collected in ignored and dropped, so the destructor does not throw.
    std::filesystem::remove_all(m_path, ignored);
  }

  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
};

const ScratchFolder& scratchFolder() {
  static const ScratchFolder folder;
  return folder;
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : m_fd(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { ::close(m_fd); }
  int get() const { return m_fd; }

 private:
  int m_fd;
};

Descriptor openOrFail(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0) fail("cannot open " + path + ": " + systemReason());
  // Descriptor cannot be copied, so this relies on guaranteed copy elision of the returned
  // prvalue.
  return Descriptor(fd);
}

}  // namespace

std::string scratchPath(std::string_view name) { return scratchFolder().path() + "/" + std::string(name); }

void writeScratchFile(const std::string& path, std::string_view bytes) {
  const Descriptor file = openOrFail(path, O_WRONLY | O_CREAT | O_TRUNC);
  for (std::size_t done = 0; done < bytes.size();) {
    // write may take fewer bytes than asked, so the loop resumes at done until every byte is
    // written.
    const ssize_t n = ::write(file.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0) fail("cannot write " + path + ": " + systemReason());
    done += static_cast<std::size_t>(n);
  }
}

std::string readScratchFile(const std::string& path) {
  const Descriptor file = openOrFail(path, O_RDONLY);
  std::string content;
  char block[8192];
  // read returns 0 only at end of file, and that ends the loop.
  for (ssize_t n; (n = ::read(file.get(), block, sizeof block)) != 0;) {
    if (n < 0) fail("cannot read " + path + ": " + systemReason());
    content.append(block, static_cast<std::size_t>(n));
  }
  return content;
}

}  // namespace melvo::fuzz
