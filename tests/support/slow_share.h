#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace melvo::test {

// A folder shown at a mount point through a read-only FUSE pass-through in
// this process, every operation made to wait `delay` first, as a share on
// another machine makes each request wait for its round trip. Nothing is
// cached by the kernel, and enough threads serve it that many requests can
// wait at once. Reads of files called hangingName never answer, as on a
// share that stopped answering, until the share goes. Mounting needs root
// or FUSE permission.
class SlowShare {
 public:
  SlowShare(const std::string& source, const std::string& mountPoint, std::chrono::microseconds delay,
            const std::string& hangingName = {});
  ~SlowShare();
  SlowShare(const SlowShare&) = delete;
  SlowShare& operator=(const SlowShare&) = delete;

  bool mounted() const { return m_mounted; }
  const std::string& error() const { return m_error; }
  // How many reads hang now.
  int hangingReads() const;

 private:
  struct Server;
  std::unique_ptr<Server> m_server;
  bool m_mounted = false;
  std::string m_error;
};

}  // namespace melvo::test
