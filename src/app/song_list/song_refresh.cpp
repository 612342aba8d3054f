#include "app/song_list/song_refresh.h"

#include <system_error>

#include "core/files/file_system.h"
#include "core/song/song_file_tools.h"

namespace melvo {
namespace {

constexpr std::chrono::milliseconds kOneFrame{16};
constexpr std::size_t kSongsPerBatch = 256;

}  // namespace

SongRefresh::SongRefresh(Show show)
    : m_show(std::move(show)),
      m_reading(
          kSongsPerBatch,
          [this](std::vector<std::pair<std::string, SeenSong>>& batch) {
            for (const auto& [path, song] : batch) m_show(path, song);
          },
          [this](bool&) {
            if (!m_pending.empty()) readPending();
          }) {}

void SongRefresh::refresh(const std::string& path) {
  m_pending.push_back(path);
  if (m_reading.isRunning()) return;  // read once the songs before it are
  readPending();
  m_reading.finishWithin(kOneFrame);
}

void SongRefresh::readPending() {
  try {
    m_reading.start([paths = std::exchange(m_pending, {})](auto& sink) {
      for (const std::string& path : paths) {
        if (sink.cancelled()) break;
        try {
          sink.add({path, readListedSong(fileSystem().OpenTextFile(path))});
        } catch (const std::exception&) {
          // The song was saved; its row keeps the values it showed.
        }
      }
      return true;
    });
  } catch (const std::system_error&) {
    // Without a thread the rows keep their values until the next scan.
  }
}

void SongRefresh::cancel() {
  m_reading.cancel();
  m_pending.clear();
}

}  // namespace melvo
