#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "app/window_system/background_job.h"
#include "core/check/encoding_preview.h"
#include "core/check/song_fix.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace melvo {

// Takes the user through the songs whose encoding was guessed, one at a
// time: the lines of each that hold more than ASCII, decoded in the
// encoding chosen (the detected one first), to Convert from it or Skip.
// "Apply to all remaining" answers the rest the same way: Convert from the
// encoding chosen, or from each song's detected one where that was kept.
// Once every song is answered, done gets those to convert, each with its
// encoding chosen; Cancel converts nothing. Each song is read on a thread
// of its own; the dialog never blocks the window.
class dlgEncodingPreview : public QDialog {
  Q_OBJECT

 public:
  dlgEncodingPreview(std::vector<SongToFix> songs, std::function<void(std::vector<SongToFix>)> done, QWidget* parent);
  // Whether the current song's preview is being read.
  bool isReading() const { return m_reading.isRunning(); }

 private:
  void showSong();
  void showPreview(EncodingPreview& preview);
  void showText();
  void answer(bool convert);
  void next();

  std::vector<SongToFix> m_songs;
  std::function<void(std::vector<SongToFix>)> m_done;
  std::vector<SongToFix> m_toConvert;
  std::size_t m_current = 0;
  EncodingPreview m_preview;
  QLabel* m_lblSong = nullptr;
  QComboBox* m_cboEncoding = nullptr;
  QPlainTextEdit* m_txtPreview = nullptr;
  QCheckBox* m_chkApplyToAll = nullptr;
  QPushButton* m_btnConvert = nullptr;
  QPushButton* m_btnSkip = nullptr;
  BackgroundJob<EncodingPreview, QString> m_reading;
};

}  // namespace melvo
