#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/window_system/background_job.h"
#include "core/song/song_fields.h"

namespace melvo {

// Reads songs that were saved again, on a worker, and hands each one's new
// values to the list. A read that ends within a frame shows at once.
class SongRefresh {
 public:
  using Show = std::function<void(const std::string& path, const SeenSong& song)>;
  explicit SongRefresh(Show show);

  void refresh(const std::string& path);
  void cancel();
  bool isRunning() const { return m_reading.isRunning(); }

 private:
  void readPending();

  Show m_show;
  std::vector<std::string> m_pending;
  BackgroundJob<std::pair<std::string, SeenSong>, bool> m_reading;
};

}  // namespace melvo
