#pragma once

#include <QString>
#include <functional>
#include <string>

#include "app/window_system/mdi_child.h"
#include "core/song/song_text_file.h"

class QPlainTextEdit;
class QMenu;
class QAction;

namespace melvo {

// The song text viewer: one song file in an editable text box, saved back
// with a timestamped backup first.
class frmTxtViewer : public MdiChild {
  Q_OBJECT

 public:
  explicit frmTxtViewer(ChildHost& host);
  void load();

  QList<QAction*> childMenus() const override;

  // Opens a song (after asking about unsaved edits); the caption becomes
  // "TxtView : " + fileName.
  void openSong(const QString& fileName, const std::string& path);

  // Saves the text over the loaded file after backing the file up. Returns
  // whether it was saved; a failure is shown and the text is kept.
  bool SaveSongText();

  bool hasUnsavedEdits() const;
  // Runs proceed at once when there is nothing unsaved; otherwise asks
  // "Save changes to <file>?" and runs it after Save (when the save worked)
  // or Discard, and not after Cancel.
  void confirmUnsavedEdits(std::function<void()> proceed);

  const std::string& loadedFilePath() const { return m_loadedFilePath; }

  // The clock of the backup names; tests put their own in.
  std::function<std::tm()> localTime;

 signals:
  // A song was saved: its path (bytes).
  void songSaved(const std::string& path);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void loadFile(const QString& fileName, const std::string& path);
  void growToReadableSize();

  QPlainTextEdit* m_txtBox = nullptr;
  QMenu* m_mnuFile = nullptr;
  QAction* m_mnuSave = nullptr;
  std::string m_loadedFilePath;
  SongTextFormat m_format;
  std::string m_loadedBytes;  // the file as loaded or last saved
  bool m_closeConfirmed = false;
  bool m_sizedForReading = false;
};

}  // namespace melvo
