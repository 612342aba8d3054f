/*
 * Tests the text viewer's opening, saving and closing against real files. The fixture writes two
 * songs, opens one, and points the viewer's clock at the member now, so backup names are known and
 * a test can move time forward. A save first copies the file's old contents to a backup named
 * after that clock, then writes the text in the file's own line breaks and encoding, and writes
 * back the loaded bytes unchanged if nothing was edited. A refused save writes nothing, shows the
 * errorMessage box and keeps the edits; leaving with unsaved edits asks unsavedEditsQuestion.
 */
#include "app/viewer/frm_txt_viewer.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <filesystem>

#include "support/test_time.h"
#include "support/window_fixture.h"

namespace melvo {
namespace {

using test::readFile;
using namespace std::string_literals;

class ViewerTest : public test::WindowTest {
 protected:
  void SetUp() override {
    song = dir.write("songs/song.txt", "#TITLE:Old\r\nline\r\n");
    other = dir.write("songs/other.txt", "#TITLE:Other\r\n");
    start();
    viewer = frame->txtViewer();
    // Captures this, not a copy, so a later change to now changes the time the next save sees.
    viewer->localTime = [this] { return now; };
    viewer->openSong("song.txt", song);
    box = viewer->findChild<QPlainTextEdit*>("txtBox");
  }

  void type(const QString& text) {
    box->setFocus();
    // Typing happens at the end, so the saved text is the old text plus what was typed.
    box->moveCursor(QTextCursor::End);
    QTest::keyClicks(box, text);
  }

  std::string song, other;
  std::tm now = test::localTimeAt();
  frmTxtViewer* viewer = nullptr;
  QPlainTextEdit* box = nullptr;
};

TEST_F(ViewerTest, OpensTheSongWithItsCaptionAndFont) {
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_EQ(viewer->windowTitle(), "TxtView : song.txt");
  EXPECT_EQ(box->toPlainText(), "#TITLE:Old\nline\n");
  // The point size is compared with a tolerance, since it is a floating-point value.
  EXPECT_NEAR(box->font().pointSizeF(), 9.75, 0.01);
  EXPECT_FALSE(viewer->hasUnsavedEdits());
}

TEST_F(ViewerTest, CtrlSBacksUpThenSavesAndASecondSaveInTheSameSecondKeepsBoth) {
  // Ctrl+S reaches the save action only while the frame is the active window.
  QApplication::setActiveWindow(frame.get());
  type("more");
  QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier);
  // The backup name is the song's path plus a suffix taken from the clock.
  const std::string backup = song + ".20261207140509";
  EXPECT_EQ(readFile(backup), "#TITLE:Old\r\nline\r\n");
  EXPECT_EQ(readFile(song), "#TITLE:Old\r\nline\r\nmore");
  EXPECT_EQ(viewer->windowTitle(), "TxtView : song.txt");
  EXPECT_FALSE(viewer->hasUnsavedEdits());

  type("!");
  // Same clock second, so the backup name is taken; this save adds "-2" and leaves the first
  // backup untouched.
  ASSERT_TRUE(viewer->SaveSongText());
  EXPECT_EQ(readFile(backup), "#TITLE:Old\r\nline\r\n") << "the first backup must survive";
  EXPECT_EQ(readFile(backup + "-2"), "#TITLE:Old\r\nline\r\nmore");
  EXPECT_EQ(readFile(song), "#TITLE:Old\r\nline\r\nmore!");

  // One second later the suffix changes, so a fresh backup needs no "-2".
  now = test::localTimeAt(14, 5, 10);
  ASSERT_TRUE(viewer->SaveSongText());
  EXPECT_EQ(readFile(song + ".20261207140510"), "#TITLE:Old\r\nline\r\nmore!");
}

// The loaded file uses CRLF, so every kind of break must be saved as CRLF.
TEST_F(ViewerTest, EveryLineBreakingKeyAndPastedSeparatorsSaveTheFilesOwnLineBreak) {
  box->setFocus();
  box->moveCursor(QTextCursor::End);
  for (const Qt::KeyboardModifier modifier : {Qt::ShiftModifier, Qt::ControlModifier, Qt::NoModifier}) {
    QTest::keyClicks(box, "a");
    QTest::keyClick(box, Qt::Key_Return, modifier);
  }
  // Shift with keypad Enter adds the break that forms the empty line before the pasted text.
  QTest::keyClick(box, Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
  // Unicode line and paragraph separators, CRLF and a bare CR all become the file's CRLF.
  QApplication::clipboard()->setText(QStringLiteral("p\u2028q\u2029r\r\ns\rt"));
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  ASSERT_TRUE(viewer->SaveSongText());
  EXPECT_EQ(readFile(song), "#TITLE:Old\r\nline\r\na\r\na\r\na\r\n\r\np\r\nq\r\nr\r\ns\r\nt");
}

TEST_F(ViewerTest, AnUneditedOrUndoneSaveWritesExactlyTheLoadedBytes) {
  std::string mp3 = "ID3\x03\0\0\0\0\0\x0f\xff\xfb\x90\x64"s;
  for (int i = 0; i < 4096; ++i) mp3 += static_cast<char>((i * 37) ^ (i >> 3));
  // For each byte string, a save with no edits, or with an edit undone, must write back the loaded
  // bytes unchanged.
  for (const std::string& bytes : {"#TITLE:a\xE2\x80\xA9"
                                   "b\xEF\xB7\x90\xEF\xB7\x91\r\n"s,
                                   "\xEF\xBB\xBF\xEF\xBB\xBF#TITLE:Twice\r\n"s, "#A:1\r\n#B:2\n#C:3\r#D:4\n"s, mp3}) {
    const std::string path = dir.write("songs/odd.txt", bytes);
    viewer->openSong("odd.txt", path);
    ASSERT_EQ(viewer->loadedFilePath(), path);
    ASSERT_TRUE(viewer->SaveSongText());
    EXPECT_TRUE(readFile(path) == bytes) << "unedited";
    type("edit");
    box->undo();
    ASSERT_TRUE(viewer->SaveSongText());
    EXPECT_TRUE(readFile(path) == bytes) << "edit undone";
  }
}

TEST_F(ViewerTest, SavingWithoutEditsKeepsEncodingBomAndLineEndsByteForByte) {
  const std::string bytes = "\xEF\xBB\xBF#ARTIST:Zo\xC3\xAB\nline\n";
  dir.write("songs/bom.txt", bytes);
  viewer->openSong("bom.txt", dir.at("songs/bom.txt"));
  ASSERT_TRUE(viewer->SaveSongText());
  EXPECT_EQ(readFile(dir.at("songs/bom.txt")), bytes);

  // Uses bare CR breaks and single-byte letters; the box shows them as newlines and decoded
  // characters, yet the save restores the bytes.
  const std::string latin = "#ARTIST:Caf\xE9\r#TITLE:Cr\xE8me\xA0 br\xFBl\xE9\r";
  dir.write("songs/latin.txt", latin);
  viewer->openSong("latin.txt", dir.at("songs/latin.txt"));
  EXPECT_TRUE(box->toPlainText().startsWith(QString::fromUtf8("#ARTIST:Caf\u00E9\n")));
  ASSERT_TRUE(viewer->SaveSongText());
  EXPECT_EQ(readFile(dir.at("songs/latin.txt")), latin);
}

TEST_F(ViewerTest, TextTheEncodingCannotHoldIsRefusedAndNothingIsWritten) {
  dir.write("songs/latin.txt", "#ARTIST:Caf\xE9\r\n");
  viewer->openSong("latin.txt", dir.at("songs/latin.txt"));
  box->moveCursor(QTextCursor::End);
  // A CJK character the file's single-byte encoding cannot hold; the error names its code point.
  box->insertPlainText(QString::fromUtf8("\u4E2D"));
  EXPECT_FALSE(viewer->SaveSongText());
  EXPECT_EQ(readFile(dir.at("songs/latin.txt")), "#ARTIST:Caf\xE9\r\n");
  // A refused save leaves no backup either.
  EXPECT_FALSE(std::filesystem::exists(dir.at("songs/latin.txt.20261207140509")));
  ASSERT_NE(messageBox("errorMessage"), nullptr);
  EXPECT_TRUE(messageBox("errorMessage")->informativeText().contains("U+4E2D"));
  EXPECT_TRUE(viewer->hasUnsavedEdits()) << "the user's text stays in the viewer";
}

TEST_F(ViewerTest, TextTypedAfterTheOddLastByteOfAUtf16SongIsRefusedNotGarbled) {
  // The length is passed because the text holds NUL bytes, which would end a plain C string; 15
  // bytes leaves an odd last byte.
  const std::string bytes("\xFF\xFE#\0A\0:\0x\0\r\0\n\0A", 15);
  dir.write("songs/odd.txt", bytes);
  viewer->openSong("odd.txt", dir.at("songs/odd.txt"));
  type("hello");
  EXPECT_FALSE(viewer->SaveSongText());
  EXPECT_EQ(readFile(dir.at("songs/odd.txt")), bytes);
  ASSERT_NE(messageBox("errorMessage"), nullptr);
  EXPECT_TRUE(messageBox("errorMessage")->informativeText().contains("single byte"));
}

TEST_F(ViewerTest, SongRemovedBeforeTheSaveIsReportedAndTheTextKept) {
  type("edit");
  // The song is removed after editing, so the save fails and must not recreate the file.
  std::filesystem::remove(song);
  EXPECT_FALSE(viewer->SaveSongText());
  EXPECT_FALSE(std::filesystem::exists(song));
  EXPECT_NE(messageBox("errorMessage"), nullptr);
  EXPECT_TRUE(box->toPlainText().endsWith("edit"));
}

TEST_F(ViewerTest, OpeningAnotherSongAsksAboutUnsavedEdits) {
  type("x");
  viewer->openSong("other.txt", other);
  // Cancel keeps the old song open with its edits.
  answer("unsavedEditsQuestion", QMessageBox::Cancel);
  EXPECT_EQ(viewer->windowTitle(), "TxtView : song.txt");
  EXPECT_TRUE(box->toPlainText().endsWith("x"));

  viewer->openSong("other.txt", other);
  // D presses Discard, so the switch goes ahead and the song on disk is left as it was.
  QTest::keyClick(messageBox("unsavedEditsQuestion"), Qt::Key_D);
  ASSERT_TRUE(waitUntil([&] { return messageBox("unsavedEditsQuestion") == nullptr; })) << "D is Discard's key";
  EXPECT_EQ(viewer->windowTitle(), "TxtView : other.txt");
  EXPECT_EQ(readFile(song), "#TITLE:Old\r\nline\r\n");

  type("y");
  viewer->openSong("song.txt", song);
  // Save writes other.txt before song.txt is opened.
  answer("unsavedEditsQuestion", QMessageBox::Save);
  EXPECT_EQ(readFile(other), "#TITLE:Other\r\ny");
  EXPECT_EQ(viewer->windowTitle(), "TxtView : song.txt");

  // Without edits nothing is asked.
  viewer->openSong("other.txt", other);
  EXPECT_EQ(messageBox("unsavedEditsQuestion"), nullptr);
  EXPECT_EQ(viewer->windowTitle(), "TxtView : other.txt");
}

TEST_F(ViewerTest, ClosingTheViewerOrExitingAsksAndCancelKeepsEverything) {
  type("x");
  viewer->close();
  answer("unsavedEditsQuestion", QMessageBox::Cancel);
  ASSERT_NE(frame->txtViewer(), nullptr);
  EXPECT_TRUE(viewer->isVisible());

  // ExitProgram asks the same question, and Cancel stops the exit.
  frame->ExitProgram();
  answer("unsavedEditsQuestion", QMessageBox::Cancel);
  EXPECT_TRUE(frame->isVisible()) << "Cancel stops the exit";

  // Closing the frame asks again, and Save writes the edit before the window closes.
  frame->close();
  answer("unsavedEditsQuestion", QMessageBox::Save);
  EXPECT_FALSE(frame->isVisible());
  EXPECT_EQ(readFile(song), "#TITLE:Old\r\nline\r\nx");
}

TEST_F(ViewerTest, ClosingWithDiscardLosesOnlyWhatTheUserDiscarded) {
  type("x");
  viewer->close();
  answer("unsavedEditsQuestion", QMessageBox::Discard);
  EXPECT_EQ(readFile(song), "#TITLE:Old\r\nline\r\n");
  frmTxtViewer* reopened = frame->txtViewer();
  // After a discarded close, txtViewer gives a new viewer with no file loaded.
  EXPECT_TRUE(reopened->loadedFilePath().empty()) << "a closed viewer is created anew";
}

}  // namespace
}  // namespace melvo
