/*
 * Sends each start-up path to the frame: a folder becomes the song list's folder, and a file opens
 * in the viewer.
 */
#include "app/frame/given_paths.h"

#include <filesystem>

#include "app/frame/frm_main.h"
#include "app/song_list/frm_file_list.h"
#include "app/viewer/frm_txt_viewer.h"
#include "app/window_system/error_message.h"
#include "core/files/file_system.h"
#include "core/files/path_text.h"

namespace melvo {

void openGivenPaths(frmMain& frame, const std::vector<std::string>& paths) {
  for (const std::string& given : paths) {
    std::error_code error;
    // Relative paths resolve against the current directory; one that cannot be made absolute is
    // skipped without a message.
    const std::string path = std::filesystem::absolute(given, error).native();
    if (error) continue;
    if (fileSystem().FolderExists(path)) {
      frame.fileList()->chooseFolder(path);
    } else if (fileSystem().FileExists(path)) {
      frame.txtViewer()->openSong(fromCore(fileNameOf(path)), path);
    }
  }
}

}  // namespace melvo
