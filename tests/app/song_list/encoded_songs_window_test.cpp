/*
 * Writes the fixture's set of songs in different encodings and starts the frame on their folder.
 * All rows are checked and validated, and the list is exported to HTML. Song by song, the list
 * row, the report, the exported page and the viewer are then compared with the artist and title
 * the song was written with. Each song ends by being saved unedited from the viewer, and the
 * file's bytes are compared with those written.
 */
#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>

#include "app/report/frm_response.h"
#include "app/song_list/frm_file_list.h"
#include "app/song_list/song_list_model.h"
#include "app/viewer/frm_txt_viewer.h"
#include "core/settings/ini_file.h"
#include "support/encoded_songs.h"
#include "support/test_time.h"
#include "support/window_fixture.h"

namespace melvo {
namespace {

using test::EncodedSong;

// Songs in every encoding, through the real windows: the list, the report,
// the export and the viewer all show them right, and an unedited save
// writes each back byte for byte.
class EncodedSongsWindowTest : public test::WindowTest {};

TEST_F(EncodedSongsWindowTest, EveryWindowShowsEachSongInItsEncodingAndSavesItUnchanged) {
  const std::vector<EncodedSong> songs = test::writeEncodedSongs(dir);
  WriteIniValue(iniPath, "Folders", "LastSongFolder", dir.at("songs/"));
  start();
  SongListModel& model = list().model();
  // One row per written file; a file skipped by the scan would fail here.
  ASSERT_EQ(model.rowCount(), static_cast<int>(songs.size()));
  model.setAllChecked(true);
  // Validation writes each song's tags into the report, which is read once after the export.
  list().validateTags();
  waitForWork();
  savedFileName = QString::fromStdString(dir.at("list.html"));
  frame->findChild<QAction*>("ExportSongList")->trigger();
  waitForWork();
  const std::string page = test::readFile(dir.at("list.html"));
  const QString report = frame->response()->reportText();

  frmTxtViewer* viewer = frame->txtViewer();
  viewer->localTime = [] { return test::localTimeAt(); };
  for (int row = 0; row < model.rowCount(); ++row) {
    const std::string name = model.rowAt(row).value(SongListModel::FileName);
    // The list's row order need not match the written order, so each row finds its song by file
    // name.
    const auto song = std::find_if(songs.begin(), songs.end(), [&](const EncodedSong& s) { return s.name == name; });
    ASSERT_NE(song, songs.end()) << name;
    SCOPED_TRACE(name);
    EXPECT_EQ(model.rowAt(row).text(SongListModel::Artist), QString::fromStdString(song->artist));
    EXPECT_EQ(model.rowAt(row).text(SongListModel::Title), QString::fromStdString(song->title));
    EXPECT_TRUE(report.contains(QString::fromStdString("#ARTIST: " + song->artist)));
    // The HTML export pads each cell with &nbsp;, so the artist must appear between them exactly.
    EXPECT_NE(page.find("&nbsp;" + song->artist + "&nbsp;"), std::string::npos);

    viewer->openSong(QString::fromStdString(name), model.songFilePath(row));
    EXPECT_TRUE(
        viewer->findChild<QPlainTextEdit*>("txtBox")->toPlainText().contains(QString::fromStdString(song->artist)));
    ASSERT_TRUE(viewer->SaveSongText());
    // Compares bytes, so a save that changed the encoding or line ends would fail even if the text
    // looked the same.
    EXPECT_TRUE(test::readFile(model.songFilePath(row)) == song->bytes) << "an unedited save changed the file";
  }
}

}  // namespace
}  // namespace melvo
