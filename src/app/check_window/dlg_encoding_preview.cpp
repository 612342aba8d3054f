/*
 * Steps through the songs by index. showSong starts a background read of the current song's
 * preview, showPreview fills the encoding list when the preview arrives, and answer records the
 * choice and calls next, which either shows the next song or finishes. m_current is the shared
 * cursor and only moves forward; m_toConvert collects the songs answered with Convert. Convert is
 * disabled from the start of each read until its preview arrives, while Skip and Cancel work at
 * any time.
 */
#include "app/check_window/dlg_encoding_preview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <system_error>

#include "app/window_system/error_message.h"
#include "core/files/path_text.h"

namespace melvo {

dlgEncodingPreview::dlgEncodingPreview(std::vector<SongToFix> songs, std::function<void(std::vector<SongToFix>)> done,
                                       QWidget* parent)
    : QDialog(parent),
      m_songs(std::move(songs)),
      m_done(std::move(done)),
      m_reading(
          1, [this](std::vector<EncodingPreview>& batch) { showPreview(batch.front()); },
          [this](QString& failure) {
            // On success the read function returns an empty string, so only a real cause is shown.
            if (!failure.isEmpty()) m_txtPreview->setPlainText(tr("The song cannot be read: %1").arg(failure));
          }) {
  setObjectName(QStringLiteral("dlgEncodingPreview"));
  setWindowTitle(tr("Convert from a Guessed Encoding"));
  setAttribute(Qt::WA_DeleteOnClose);
  m_lblSong = new QLabel(this);
  m_lblSong->setObjectName(QStringLiteral("lblSong"));
  m_lblSong->setWordWrap(true);
  m_cboEncoding = new QComboBox(this);
  m_cboEncoding->setObjectName(QStringLiteral("cboEncoding"));
  auto* encodingLabel = new QLabel(tr("&Read it as:"), this);
  encodingLabel->setBuddy(m_cboEncoding);
  connect(m_cboEncoding, &QComboBox::currentIndexChanged, this, &dlgEncodingPreview::showText);
  m_txtPreview = new QPlainTextEdit(this);
  m_txtPreview->setObjectName(QStringLiteral("txtPreview"));
  m_txtPreview->setReadOnly(true);
  m_txtPreview->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_chkApplyToAll = new QCheckBox(tr("&Apply to all remaining"), this);
  m_chkApplyToAll->setObjectName(QStringLiteral("chkApplyToAll"));
  auto* buttons = new QDialogButtonBox(this);
  m_btnConvert = buttons->addButton(tr("&Convert"), QDialogButtonBox::AcceptRole);
  m_btnConvert->setObjectName(QStringLiteral("btnConvert"));
  m_btnSkip = buttons->addButton(tr("&Skip"), QDialogButtonBox::ActionRole);
  m_btnSkip->setObjectName(QStringLiteral("btnSkip"));
  buttons->addButton(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
  connect(m_btnConvert, &QPushButton::clicked, this, [this] { answer(true); });
  connect(m_btnSkip, &QPushButton::clicked, this, [this] { answer(false); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_lblSong);
  auto* choice = new QHBoxLayout;
  choice->addWidget(encodingLabel);
  choice->addWidget(m_cboEncoding, 1);
  layout->addLayout(choice);
  layout->addWidget(m_txtPreview, 1);
  layout->addWidget(m_chkApplyToAll);
  layout->addWidget(buttons);
  // Sized in characters and lines of the dialog's font, so the dialog grows with the font.
  resize(fontMetrics().averageCharWidth() * 90, fontMetrics().height() * 28);
  showSong();
}

void dlgEncodingPreview::showSong() {
  const SongToFix& song = m_songs[m_current];
  m_lblSong->setText(tr("Song %1 of %2: %3\nIts encoding was guessed. Check that its text reads right before it is "
                        "converted to UTF-8.")
                         .arg(m_current + 1)
                         .arg(m_songs.size())
                         .arg(fromCore(song.path)));
  // With the list empty, showText returns early until the new preview is in.
  m_cboEncoding->clear();
  m_txtPreview->setPlainText(tr("Reading the song..."));
  m_btnConvert->setEnabled(false);
  try {
    // The lambda holds its own copy of the path rather than a reference into m_songs.
    m_reading.start([path = song.path](auto& sink) {
      try {
        sink.add(previewSong(path));
      } catch (const std::exception& e) {
        return errorCause(e);
      }
      return QString();
    });
  } catch (const std::system_error& e) {
    // No thread to read it on: the song can only be skipped.
    m_txtPreview->setPlainText(tr("Cannot read the song: %1").arg(errorCause(e)));
  }
}

void dlgEncodingPreview::showPreview(EncodingPreview& preview) {
  m_preview = std::move(preview);
  // Blocks currentIndexChanged while items are added, so showText runs once at the end instead of
  // once per item.
  const QSignalBlocker quiet(m_cboEncoding);
  // The song's guessed encoding is listed first; if the song has none, the encoding the preview
  // decided on is treated as the detected one.
  const TextEncoding detected = m_songs[m_current].guessedEncoding().value_or(m_preview.decided.encoding);
  for (const TextEncoding encoding : previewEncodings(detected)) {
    const QString name = QString::fromStdString(encodingName(encoding));
    m_cboEncoding->addItem(encoding == detected ? tr("%1 (detected)").arg(name) : name, static_cast<int>(encoding));
  }
  m_btnConvert->setEnabled(true);
  showText();
}

void dlgEncodingPreview::showText() {
  if (m_cboEncoding->count() == 0) return;
  const auto encoding = static_cast<TextEncoding>(m_cboEncoding->currentData().toInt());
  m_txtPreview->setPlainText(QString::fromStdString(previewText(m_preview, encoding)));
}

void dlgEncodingPreview::answer(bool convert) {
  // Index 0 is the detected entry and -1 means an empty list; both mean each song keeps its own
  // guessed encoding. Skip records nothing, so it also works while the list is still empty.
  const bool keptDetected = m_cboEncoding->currentIndex() <= 0;
  const auto chosen = static_cast<TextEncoding>(m_cboEncoding->currentData().toInt());
  // With Apply to all, every song from the current one to the end is answered the same way: with 5
  // songs and m_current 1, songs 1 to 4 are answered.
  const std::size_t last = m_chkApplyToAll->isChecked() ? m_songs.size() : m_current + 1;
  for (; m_current < last; ++m_current) {
    if (!convert) continue;
    SongToFix& song = m_songs[m_current];
    song.chosen = keptDetected ? song.guessedEncoding() : chosen;
    // The moved-from song is never read again, because m_current only moves forward.
    m_toConvert.push_back(std::move(song));
  }
  next();
}

void dlgEncodingPreview::next() {
  if (m_current < m_songs.size()) {
    showSong();
    return;
  }
  m_reading.cancel();
  // The callback and results are taken into locals before accept(), because with WA_DeleteOnClose
  // set accept() may delete the dialog; done is then called without touching members.
  const auto done = std::move(m_done);
  std::vector<SongToFix> toConvert = std::move(m_toConvert);
  accept();
  done(std::move(toConvert));
}

}  // namespace melvo
