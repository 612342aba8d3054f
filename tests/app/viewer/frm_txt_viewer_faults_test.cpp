#include <sys/stat.h>

#include <QMessageBox>
#include <QPlainTextEdit>
#include <cerrno>
#include <filesystem>

#include "app/viewer/frm_txt_viewer.h"
#include "support/test_time.h"
#include "support/unprivileged.h"
#include "support/window_fixture.h"
#include "support/write_faults.h"

namespace melvo {
namespace {

namespace fs = std::filesystem;
using namespace test;

const std::string kOriginal = "#TITLE:Original\r\nline\r\n";
const std::string kEdited = "#TITLE:Original\r\nline\r\nedited";
const char* kBackup = "song.txt.20261207140509";

// Every save of the viewer meets a fault on its way to the disk: the save
// fails, the song or its backup keeps the old text, nothing else is left in
// the folder, the user is told which file and why, and the edited text
// stays, so the next try after the fault works.
class ViewerFaultTest : public test::WindowTest {
 protected:
  void SetUp() override {
    songs = dir.makeFolder("songs");
    song = dir.write("songs/song.txt", kOriginal);
    start();
    viewer = frame->txtViewer();
    viewer->localTime = [] { return test::localTimeAt(); };
    openAndEdit("song.txt", song);
  }

  // Opens a song, dropping the edits of the one before, and edits it.
  void openAndEdit(const QString& name, const std::string& path) {
    viewer->openSong(name, path);
    if (messageBox("unsavedEditsQuestion")) answer("unsavedEditsQuestion", QMessageBox::Discard);
    auto* box = viewer->findChild<QPlainTextEdit*>("txtBox");
    box->moveCursor(QTextCursor::End);
    box->insertPlainText("edited");
  }

  // A save that must fail, telling the user about fileName and cause.
  void expectRefusedSave(const QString& fileName, const QString& cause) {
    EXPECT_FALSE(viewer->SaveSongText());
    QMessageBox* box = messageBox("errorMessage");
    ASSERT_NE(box, nullptr);
    const QString message = box->text() + "\n" + box->informativeText();
    EXPECT_TRUE(box->text().contains(fileName)) << message.toStdString();
    EXPECT_TRUE(box->informativeText().contains(cause)) << message.toStdString();
    answer("errorMessage", QMessageBox::Ok);
    EXPECT_TRUE(viewer->hasUnsavedEdits());
    EXPECT_TRUE(viewer->findChild<QPlainTextEdit*>("txtBox")->toPlainText().endsWith("edited"));
  }

  // The retry after the fault: the song gets the text, its backup the old one.
  void expectSavedWithBackup() {
    ASSERT_TRUE(viewer->SaveSongText());
    EXPECT_EQ(readFile(song), kEdited);
    EXPECT_EQ(readFile(songs + "/" + kBackup), kOriginal);
  }

  std::string songs, song;
  frmTxtViewer* viewer = nullptr;
};

TEST_F(ViewerFaultTest, DiskFullAtEveryStepOfTheBackupOrTheSaveLosesNothing) {
  for (const std::string& victim : {songs + "/" + kBackup, song}) {
    test::forEachFullDiskStep(
        [&](WriteStep failing) {
          SCOPED_TRACE(victim + " step " + std::to_string(static_cast<int>(failing)));
          expectRefusedSave("song.txt", "No space left on device");
          EXPECT_EQ(readFile(song), kOriginal);
          EXPECT_EQ(namesIn(songs), Names({"song.txt"})) << "no temporary file, no backup of a save that failed";
        },
        victim);
  }
  expectSavedWithBackup();
  EXPECT_EQ(namesIn(songs), Names({"song.txt", kBackup}));
}

TEST_F(ViewerFaultTest, ReadOnlyFolderOrFileIsRefusedForAnOrdinaryUser) {
  test::giveToUnprivilegedUser(songs);
  test::giveToUnprivilegedUser(song);
  ::chmod(songs.c_str(), 0555);
  {
    test::Unprivileged nobody;
    expectRefusedSave("song.txt", "Permission denied");
  }
  EXPECT_EQ(namesIn(songs), Names({"song.txt"}));
  ::chmod(songs.c_str(), 0755);
  ::chmod(song.c_str(), 0444);
  {
    test::Unprivileged nobody;
    expectRefusedSave("song.txt", "Permission denied");
  }
  EXPECT_EQ(readFile(song), kOriginal);
  EXPECT_EQ(namesIn(songs), Names({"song.txt"}));
  ::chmod(song.c_str(), 0644);
  {
    test::Unprivileged nobody;
    expectSavedWithBackup();
  }
}

TEST_F(ViewerFaultTest, SymbolicLinkStaysALinkAndItsTargetGetsTheText) {
  const std::string target = dir.write("elsewhere/target.txt", kOriginal);
  const std::string link = songs + "/link.txt";
  fs::create_symlink("../elsewhere/target.txt", link);
  openAndEdit("link.txt", link);
  ASSERT_TRUE(viewer->SaveSongText());
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(readFile(target), kEdited);
  EXPECT_EQ(readFile(link + ".20261207140509"), kOriginal);
  EXPECT_FALSE(fs::is_symlink(link + ".20261207140509"));
  EXPECT_EQ(namesIn(songs), Names({"link.txt", "link.txt.20261207140509", "song.txt"}));
  EXPECT_EQ(namesIn(dir.at("elsewhere")), Names({"target.txt"}));
}

TEST_F(ViewerFaultTest, SecondHardLinkSeesTheNewTextAndALateFailureLeavesTheBackup) {
  const std::string other = songs + "/other name.txt";
  fs::create_hard_link(song, other);
  expectSavedWithBackup();
  EXPECT_EQ(readFile(other), kEdited);
  EXPECT_EQ(fs::hard_link_count(song), 2u);

  // Overwritten in place, the song may hold the new text when the flush
  // fails; the backup of that save keeps the text before it.
  auto* box = viewer->findChild<QPlainTextEdit*>("txtBox");
  box->moveCursor(QTextCursor::End);
  box->insertPlainText(" again");
  const test::WriteFault fault(WriteStep::Flush, song);
  EXPECT_FALSE(viewer->SaveSongText());
  answer("errorMessage", QMessageBox::Ok);
  EXPECT_EQ(readFile(songs + "/" + kBackup + "-2"), kEdited);
  EXPECT_EQ(namesIn(songs), Names({"other name.txt", "song.txt", kBackup, std::string(kBackup) + "-2"}));
}

TEST_F(ViewerFaultTest, SongRemovedBeforeTheSaveIsNotRecreatedUntilItIsBack) {
  fs::remove(song);
  expectRefusedSave("song.txt", "File not found");
  EXPECT_TRUE(namesIn(songs).empty());
  dir.write("songs/song.txt", kOriginal);
  expectSavedWithBackup();
}

}  // namespace
}  // namespace melvo
