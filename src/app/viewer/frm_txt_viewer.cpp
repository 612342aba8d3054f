/*
 * Shows one song file's text in an editable box and writes edits back to that file. openSong goes
 * through confirmUnsavedEdits before loadFile replaces the text, the path, the format and the raw
 * bytes. SaveSongText re-encodes the text in that format, or writes the kept bytes unchanged when
 * the document is not modified. The document's modified flag decides both what is written and
 * whether closing or opening asks first.
 */
#include "app/viewer/frm_txt_viewer.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QtMath>
#include <ctime>
#include <utility>

#include "app/viewer/song_text_edit.h"
#include "app/window_system/error_message.h"
#include "app/window_system/twips.h"
#include "core/files/path_text.h"

namespace melvo {
namespace {

// Where Verdana is missing, other sans-serif families are used at the same point size.
QFont viewerFont() {
  QFont font(QStringLiteral("Verdana"));
  font.setPointSizeF(9.75);
  if (!QFontDatabase::hasFamily(QStringLiteral("Verdana"))) {
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
  }
  return font;
}

// The editor's text with "\n" between lines and nothing else changed
// (toPlainText would turn no-break spaces into plain ones).
std::string editorText(const QPlainTextEdit& editor) {
  // toRawText keeps no-break spaces but separates blocks with U+2029, which is mapped to a newline
  // so the core gets lines joined by \n only.
  QString text = editor.document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return text.toStdString();
}

}  // namespace

frmTxtViewer::frmTxtViewer(ChildHost& host) : MdiChild(host), localTime(localTimeNow) {
  setObjectName(QStringLiteral("frmTxtViewer"));
  setWindowTitle(tr("TxtView"));
  auto* client = new QWidget(this);
  m_txtBox = new SongTextEdit(client);
  m_txtBox->setObjectName(QStringLiteral("txtBox"));
  m_txtBox->setAccessibleName(tr("Song text"));
  m_txtBox->setFont(viewerFont());
  m_txtBox->setLineWrapMode(QPlainTextEdit::NoWrap);
  setWidget(client);

  m_mnuFile = new QMenu(tr("&File"), this);
  m_mnuFile->setObjectName(QStringLiteral("mnuFile"));
  m_mnuSave = m_mnuFile->addAction(tr("&Save"), this, &frmTxtViewer::SaveSongText);
  m_mnuSave->setObjectName(QStringLiteral("mnuSave"));
  m_mnuSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  // The shortcut fires only while the focus is inside this viewer.
  m_mnuSave->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(m_mnuSave);  // so Ctrl+S works whenever the viewer has the focus
  QAction* exit = m_mnuFile->addAction(tr("E&xit"), this, &MdiChild::exitRequested);
  exit->setObjectName(QStringLiteral("mnuExit"));
}

void frmTxtViewer::load() {
  setClientSizeTwips(4515, 3195);
  placeBesideSongList();
  setTopTwips(0);
  setWidthTwips(5000);
}

QList<QAction*> frmTxtViewer::childMenus() const { return {m_mnuFile->menuAction()}; }

// The first time it shows, the frame's client area is known.
void frmTxtViewer::showEvent(QShowEvent* event) {
  // std::exchange sets the flag and returns its old value, so the growth runs on the first show
  // only; later shows keep the user's size.
  if (!std::exchange(m_sizedForReading, true)) growToReadableSize();
  MdiChild::showEvent(event);
}

// At least 80 columns by 30 lines of its font, as far as the frame has room.
void frmTxtViewer::growToReadableSize() {
  const QFontMetrics metrics(m_txtBox->font());
  // Frame and document margin on both sides plus one scroll bar's thickness, added to both sizes.
  const int edges = 2 * (m_txtBox->frameWidth() + qCeil(m_txtBox->document()->documentMargin())) +
                    style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_txtBox);
  // With an average character width of 7, a line spacing of 16 and edges of 20, the text area is
  // 580 by 500 pixels.
  const QSize text(80 * metrics.averageCharWidth() + edges, 30 * metrics.lineSpacing() + edges);
  // The text box is the window less 120 by 400 twips.
  const QSize readable = text + QSize(toPixels(120), toPixels(400));
  const QSize room(toPixels(host().clientWidthTwips()), toPixels(host().clientHeightTwips()));
  // expandedTo only grows the window, and boundedTo caps the target at the frame's client area: a
  // 700-pixel-wide target in a 600-wide client gives 600, unless the window is already wider.
  resize(size().expandedTo(readable.boundedTo(room)));
}

void frmTxtViewer::resizeEvent(QResizeEvent* event) {
  MdiChild::resizeEvent(event);
  setGeometryTwips(*m_txtBox, 0, 0, widthTwips() - 120, heightTwips() - 400);
}

void frmTxtViewer::openSong(const QString& fileName, const std::string& path) {
  // The QPointer lets a callback that runs after the question closes skip loading if the viewer
  // was destroyed meanwhile.
  confirmUnsavedEdits([self = QPointer<frmTxtViewer>(this), fileName, path] {
    if (self) self->loadFile(fileName, path);
  });
}

void frmTxtViewer::loadFile(const QString& fileName, const std::string& path) {
  SongText song;
  try {
    // When loading throws, the previous text, path, format and bytes all stay.
    song = LoadSongTextFile(path);
  } catch (const std::exception& e) {
    showError(this, tr("Cannot open the song file %1.").arg(fileName), e);
    return;
  }
  setWindowTitle(tr("TxtView : %1").arg(fileName));
  m_txtBox->setPlainText(QString::fromStdString(song.text));
  // The loaded text counts as unedited, so an immediate save writes m_loadedBytes back unchanged.
  m_txtBox->document()->setModified(false);
  m_loadedFilePath = path;
  m_format = song.format;
  m_loadedBytes = std::move(song.bytes);
  showInFront();
}

bool frmTxtViewer::SaveSongText() {
  if (m_loadedFilePath.empty()) return false;
  try {
    // Text that was not edited, or whose edits were undone, is written back
    // as exactly the bytes it was loaded from.
    std::string bytes =
        m_txtBox->document()->isModified() ? encodeSongText(editorText(*m_txtBox), m_format) : m_loadedBytes;
    SaveSongFile(m_loadedFilePath, bytes, localTime());
    // The bytes just written become the baseline that a save without edits writes again.
    m_loadedBytes = std::move(bytes);
  } catch (const std::exception& e) {
    // The modified flag and m_loadedBytes stay as they were, so the edits still count as unsaved.
    showError(this,
              tr("%1 was not saved; your text is still in the viewer.").arg(fromCore(fileNameOf(m_loadedFilePath))), e);
    return false;
  }
  m_txtBox->document()->setModified(false);
  emit songSaved(m_loadedFilePath);
  return true;
}

// With no file loaded, edits never count, so nothing asks.
bool frmTxtViewer::hasUnsavedEdits() const { return !m_loadedFilePath.empty() && m_txtBox->document()->isModified(); }

void frmTxtViewer::confirmUnsavedEdits(std::function<void()> proceed) {
  if (!hasUnsavedEdits()) {
    proceed();
    return;
  }
  // open() returns at once; proceed runs later from the finished handler, or not at all.
  auto* question = new QMessageBox(QMessageBox::Question, QStringLiteral("Melvo Studio"),
                                   tr("Save changes to %1?").arg(fromCore(fileNameOf(m_loadedFilePath))),
                                   QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, window());
  question->setObjectName(QStringLiteral("unsavedEditsQuestion"));
  question->button(QMessageBox::Save)->setText(tr("&Save"));
  question->button(QMessageBox::Discard)->setText(tr("&Discard"));
  question->button(QMessageBox::Cancel)->setText(tr("&Cancel"));
  question->setAttribute(Qt::WA_DeleteOnClose);
  question->setWindowModality(Qt::WindowModal);
  connect(question, &QMessageBox::finished, this, [this, proceed = std::move(proceed)](int answer) {
    if (answer == QMessageBox::Save && !SaveSongText()) return;
    // Clearing the flag lets the proceed of a close pass through closeEvent without asking again.
    if (answer == QMessageBox::Discard) m_txtBox->document()->setModified(false);
    if (answer == QMessageBox::Save || answer == QMessageBox::Discard) proceed();
  });
  question->open();
}

void frmTxtViewer::closeEvent(QCloseEvent* event) {
  // While the program exits, no question delays the close.
  if (host().isExiting() || !hasUnsavedEdits()) {
    MdiChild::closeEvent(event);
    return;
  }
  // This close is refused; the callback closes again once the edits are saved or discarded.
  event->ignore();
  confirmUnsavedEdits([self = QPointer<frmTxtViewer>(this)] {
    if (self) self->close();
  });
}

}  // namespace melvo
