/*
 * Runs the song list export against faults on the way to disk, with two songs and an old page
 * already in the out folder. SetUp writes the songs, points the settings at them and at the export
 * folder, makes the save dialog return the old page's path and starts the frame.
 * expectRefusedExport and expectExported then trigger the export and check the error box or the
 * written page. The cases cover a full disk at each write step, a read-only folder or file for an
 * unprivileged user, a symbolic link, a second hard link and a missing folder.
 */
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <cerrno>
#include <filesystem>

#include "app/song_list/frm_file_list.h"
#include "core/settings/ini_file.h"
#include "support/unprivileged.h"
#include "support/window_fixture.h"
#include "support/write_faults.h"

namespace melvo {
namespace {

namespace fs = std::filesystem;
using namespace test;

// The page the export must leave untouched whenever it fails.
const std::string kOldPage = "<html>the export before</html>";

// Every export meets a fault on its way to the disk: the old page stays
// whole, nothing else is left in the folder, the user is told which file and
// why, and the next export after the fault works.
class ExportFaultTest : public test::WindowTest {
 protected:
  void SetUp() override {
    writeSong("songs/a.txt", "#ARTIST:Ann\r\n#TITLE:One");
    writeSong("songs/b.txt", "#ARTIST:Bo\r\n#TITLE:Two");
    WriteIniValue(iniPath, "Folders", "LastSongFolder", dir.at("songs/"));
    out = dir.makeFolder("out");
    target = dir.write("out/MySongList.html", kOldPage);
    savedFileName = QString::fromStdString(target);
    // Already kept, so that an export by a user who cannot write the
    // settings file has nothing to save there.
    WriteIniValue(iniPath, "Folders", "LastExportFolder", out + "/");
    start();
  }

  void exportList() {
    frame->findChild<QAction*>("ExportSongList")->trigger();
    waitForWork();
  }

  // The error box must name the file and carry the system's reason. Answering it closes the box so
  // the next export is not held up.
  void expectRefusedExport(const std::string& cause) {
    exportList();
    QMessageBox* box = messageBox("errorMessage");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains(savedFileName)) << box->text().toStdString();
    EXPECT_TRUE(box->informativeText().contains(QString::fromStdString(cause))) << box->informativeText().toStdString();
    answer("errorMessage", QMessageBox::Ok);
  }

  void expectExported(const std::string& path) {
    exportList();
    EXPECT_EQ(messageBox("errorMessage"), nullptr);
    const std::string page = readFile(path);
    EXPECT_NE(page.find("&nbsp;Ann&nbsp;"), std::string::npos);
    EXPECT_NE(page.find("&nbsp;Bo&nbsp;"), std::string::npos);
  }

  std::string out, target;
};

TEST_F(ExportFaultTest, DiskFullAtEveryStepKeepsTheOldPage) {
  // The callback runs once per write step made to fail as a full disk; each run checks the old
  // page and that no other file is left in out.
  test::forEachFullDiskStep([&](WriteStep failing) {
    SCOPED_TRACE(static_cast<int>(failing));
    expectRefusedExport("No space left on device");
    EXPECT_EQ(readFile(target), kOldPage);
    EXPECT_EQ(namesIn(out), Names({"MySongList.html"}));
  });
  // After every failing step, a plain export still replaces the page.
  expectExported(target);
  EXPECT_EQ(namesIn(out), Names({"MySongList.html"}));
}

TEST_F(ExportFaultTest, ReadOnlyFolderOrFileIsRefusedForAnOrdinaryUser) {
  // Both belong to the unprivileged user, so only the modes set below keep it from writing.
  test::giveToUnprivilegedUser(out);
  test::giveToUnprivilegedUser(target);
  ::chmod(out.c_str(), 0555);
  {
    // Inside each block the export runs with lower privilege. Here the out folder is 0555, so the
    // export must be refused and neither the page nor the folder may change.
    test::Unprivileged nobody;
    expectRefusedExport("Permission denied");
  }
  EXPECT_EQ(readFile(target), kOldPage);
  EXPECT_EQ(namesIn(out), Names({"MySongList.html"}));
  ::chmod(out.c_str(), 0755);
  ::chmod(target.c_str(), 0444);
  {
    // The folder is writable again but the page is 0444, which must be refused as well.
    test::Unprivileged nobody;
    expectRefusedExport("Permission denied");
  }
  EXPECT_EQ(readFile(target), kOldPage);
  EXPECT_EQ(namesIn(out), Names({"MySongList.html"}));
  ::chmod(target.c_str(), 0644);
  {
    test::Unprivileged nobody;
    expectExported(target);
  }
}

TEST_F(ExportFaultTest, SymbolicLinkStaysALinkAndItsTargetGetsThePage) {
  const std::string real = dir.write("elsewhere/real.html", kOldPage);
  const std::string link = out + "/link.html";
  // The link's target is relative to out. Afterwards out still holds a link, and elsewhere holds
  // only real.html with the new page.
  fs::create_symlink("../elsewhere/real.html", link);
  savedFileName = QString::fromStdString(link);
  expectExported(real);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(namesIn(out), Names({"MySongList.html", "link.html"}));
  EXPECT_EQ(namesIn(dir.at("elsewhere")), Names({"real.html"}));
}

TEST_F(ExportFaultTest, SecondHardLinkSeesTheNewPage) {
  const std::string other = out + "/second name.html";
  fs::create_hard_link(target, other);
  expectExported(other);
  // Both names show the same page and the count stays 2, so the export left them one file.
  EXPECT_EQ(readFile(target), readFile(other));
  EXPECT_EQ(fs::hard_link_count(target), 2u);
}

TEST_F(ExportFaultTest, AMissingFolderIsReportedAndNothingIsCreated) {
  fs::remove_all(out);
  expectRefusedExport("No such file or directory");
  // The export neither writes the page nor recreates the folder.
  EXPECT_FALSE(fs::exists(out));
}

}  // namespace
}  // namespace melvo
