#pragma once

#include <memory>
#include <string>

#include "app/frame/frm_main.h"
#include "app/song_list/frm_file_list.h"

namespace melvo::bench {

// Runs the event loop until the song list window's scan has ended.
void waitWhileScanning(frmFileList& list);
// Runs the event loop until no thread of long work is left (a scan's end
// is shown before the song index has kept it): each measurement begins so.
void waitForWorkThreads();

// A frame on its own settings file and song index in scratch, shown, with
// the Save As dialog answering a file in the scratch folder.
class BenchWindow {
 public:
  explicit BenchWindow(const std::string& scratch);
  ~BenchWindow();
  BenchWindow(const BenchWindow&) = delete;
  BenchWindow& operator=(const BenchWindow&) = delete;

  frmFileList& list() { return *m_frame->fileList(); }
  frmMain& frame() { return *m_frame; }
  const std::string& exportPath() const { return m_exportPath; }

 private:
  std::string m_exportPath;
  std::unique_ptr<frmMain> m_frame;
};

}  // namespace melvo::bench
