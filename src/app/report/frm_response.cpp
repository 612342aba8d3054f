/*
 * A validation report window and the adapter that feeds it. frmResponse holds a read-only,
 * unwrapped plain-text editor and a File menu whose Exit emits the child's exit request. Each time
 * it is activated in normal state, it places itself beside the song list and stretches to the
 * host's right edge. ResponseReport is what the validation writes to: append only gathers text in
 * m_pending, and flush hands the gathered text to the window in one insertion. Every call on the
 * window goes through a QPointer, so once the window is deleted those calls do nothing.
 */
#include "app/report/frm_response.h"

#include <QCloseEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "app/window_system/twips.h"

namespace melvo {

frmResponse::frmResponse(ChildHost& host) : MdiChild(host) {
  setObjectName(QStringLiteral("frmResponse"));
  setWindowTitle(tr("Response"));
  auto* client = new QWidget(this);
  m_txtResponse = new QPlainTextEdit(client);
  m_txtResponse->setObjectName(QStringLiteral("txtResponse"));
  m_txtResponse->setAccessibleName(tr("Validation report"));
  m_txtResponse->setReadOnly(true);
  // Nothing is typed here, so there is nothing to undo; the undo history
  // of a growing report would hold a second copy of all its text.
  m_txtResponse->setUndoRedoEnabled(false);
  m_txtResponse->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  m_txtResponse->setLineWrapMode(QPlainTextEdit::NoWrap);
  setWidget(client);

  m_mnuFile = new QMenu(tr("&File"), this);
  m_mnuFile->setObjectName(QStringLiteral("mnuFile"));
  QAction* exit = m_mnuFile->addAction(tr("E&xit"), this, &MdiChild::exitRequested);
  exit->setObjectName(QStringLiteral("mnuExit"));

  connect(this, &QMdiSubWindow::aboutToActivate, this, &frmResponse::placeOnActivation);
  // A window maximised or minimised when it became active is placed when it
  // is restored, once its normal geometry is back.
  connect(this, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
    // Queued, so placement runs after the state change has finished rather than inside its own
    // signal.
    constexpr Qt::WindowStates kNotNormal = Qt::WindowMaximized | Qt::WindowMinimized;
    if ((before & kNotNormal) && !(now & kNotNormal)) {
      QMetaObject::invokeMethod(this, &frmResponse::placeOnActivation, Qt::QueuedConnection);
    }
  });
}

// The starting client size; the first activation in normal state then sets the height to 2000
// twips and the width to what is left of the host.
void frmResponse::load() { setClientSizeTwips(4680, 2310); }

QList<QAction*> frmResponse::childMenus() const { return {m_mnuFile->menuAction()}; }

void frmResponse::clearReport() { m_txtResponse->clear(); }

void frmResponse::appendReport(const QString& text) {
  // A cursor of its own, not the editor's, so text is added at the end while the user's selection
  // and caret stay as they are.
  QTextCursor cursor(m_txtResponse->document());
  cursor.movePosition(QTextCursor::End);
  // The report's lines end with CR LF; the editor wants one break per line.
  QString lines = text;
  // For example, "a\r\nb\r\n" becomes "a\nb\n"; a lone CR is left as it is.
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  cursor.insertText(lines);
}

QString frmResponse::reportText() const { return m_txtResponse->toPlainText(); }

void frmResponse::placeOnActivation() {
  if (isMaximized() || isMinimized()) return;
  placeBesideSongList();
  // The top is worked out from the height before it is set: with a client 6000 twips high and a
  // window 2500 high, the top is 3500 and the window then spans 3500 to 5500.
  setTopTwips(host().clientHeightTwips() - heightTwips());
  setHeightTwips(2000);
  setWidthTwips(host().clientWidthTwips() - leftTwips());
}

void frmResponse::resizeEvent(QResizeEvent* event) {
  MdiChild::resizeEvent(event);
  // The editor follows every resize, 100 twips narrower and 400 shorter than the window's twip
  // size.
  setGeometryTwips(*m_txtResponse, 0, 0, widthTwips() - 100, heightTwips() - 400);
}

void frmResponse::closeEvent(QCloseEvent* event) {
  // closing goes out before the base handles the close, so a whenClosed callback runs while the
  // window still exists.
  emit closing();
  MdiChild::closeEvent(event);
}

// The connection is dropped, so the callback is not run for a window that outlives this report.
ResponseReport::~ResponseReport() { QObject::disconnect(m_closing); }

void ResponseReport::whenClosed(std::function<void()> closed) {
  // The connection's context is the window, so it also ends with the window; with no window,
  // closed is never connected.
  if (m_window) m_closing = QObject::connect(m_window, &frmResponse::closing, m_window, std::move(closed));
}

void ResponseReport::clear() {
  // Pending text is dropped as well, so a block gathered before the clear never reaches the
  // window.
  m_pending.clear();
  if (m_window) m_window->clearReport();
}

// Only collected here; the text reaches the window at the next flush.
void ResponseReport::append(const std::string& utf8Text) { m_pending += QString::fromStdString(utf8Text); }

void ResponseReport::show() {
  if (m_window) m_window->showInFront();
}

void ResponseReport::flush() {
  // An empty flush skips the insertion; the pending text is cleared in every case, also when the
  // window is gone.
  if (m_window && !m_pending.isEmpty()) m_window->appendReport(m_pending);
  m_pending.clear();
}

}  // namespace melvo
