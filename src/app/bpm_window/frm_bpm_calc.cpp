#include "app/bpm_window/frm_bpm_calc.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <algorithm>
#include <chrono>

#include "app/window_system/twips.h"
#include "core/bpm/mod_bpm.h"

namespace melvo {
namespace {

constexpr float kLabel2Height = 255;

double steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

constexpr float kTextWidth = 1720;  // from the labels' left edge to the window's inner edge

QLabel* makeLabel(QWidget& parent, const char* name, const QString& text, const QString& accessibleName) {
  auto* label = new QLabel(text, &parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setAccessibleName(accessibleName);
  return label;
}

}  // namespace

frmBPMCalc::frmBPMCalc(ChildHost& host) : MdiChild(host), clock(steadySeconds) {
  setObjectName(QStringLiteral("frmBPMCalc"));
  setWindowTitle(tr("BPM Calculator"));
  createControls();
}

void frmBPMCalc::createControls() {
  auto* client = new QWidget(this);
  m_rtf1 = new QPlainTextEdit(client);
  m_rtf1->setObjectName(QStringLiteral("rtf1"));
  m_rtf1->setReadOnly(true);
  m_rtf1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  m_rtf1->setAccessibleName(tr("Tempo of each tap and the running mean"));
  m_label2 = makeLabel(*client, "Label2", tr("    BPM   :  Av.BPM"), tr("Columns: tempo and mean tempo"));
  m_label2->setAutoFillBackground(true);
  QPalette white = m_label2->palette();
  white.setColor(QPalette::Window, Qt::white);
  m_label2->setPalette(white);
  m_label1 =
      makeLabel(*client, "Label1", tr("Tap ENTER to calculate BPM. Hit ESC to clear the window."), tr("Instructions"));
  m_label1->setWordWrap(true);
  m_label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_labelMean = makeLabel(*client, "labelMean", tr("Mean: %1").arg(QString()), tr("Mean tempo"));
  m_labelBeat = makeLabel(*client, "labelBeat", QString(), tr("Beat"));

  setGeometryTwips(*m_label2, 0, 0, 1815, kLabel2Height);
  setGeometryTwips(*m_rtf1, 0, 240, 1815, 2895);
  // Placed as designed, but as wide as the window allows and the
  // instructions as high as the room above the mean: the screen font is
  // wider than the one the design was measured in, and "window." or the
  // mean's last digit would be cut off. Translated instructions that need
  // more lines move the mean down, into the room above the beat.
  const float moreLines = std::max(0.0f, toTwips(m_label1->heightForWidth(toPixels(kTextWidth))) - 1050);
  setGeometryTwips(*m_label1, 2040, 120, kTextWidth, 1050 + moreLines);
  setGeometryTwips(*m_labelMean, 2040, 1200 + moreLines, kTextWidth, 255);
  setGeometryTwips(*m_labelBeat, 2040, 2760, 1095, 255);
  setWidget(client);
  // Enter and Esc belong to the window whichever of its controls has the
  // focus; the window's own keys arrive at event().
  client->installEventFilter(this);
  for (QWidget* child : client->findChildren<QWidget*>()) child->installEventFilter(this);
}

void frmBPMCalc::load() {
  placeBesideSongList();
  setWidthTwips(4000);
  setHeightTwips(5000);
  setRtf1Height(innerHeightTwips());
}

void frmBPMCalc::resizeEvent(QResizeEvent* event) {
  MdiChild::resizeEvent(event);
  const float height = innerHeightTwips() - kLabel2Height;
  if (height >= 0) setRtf1Height(height);
}

float frmBPMCalc::innerHeightTwips() const { return toTwips(contentsRect().height()); }

void frmBPMCalc::setRtf1Height(float height) { m_rtf1->resize(m_rtf1->width(), toPixels(height)); }

bool frmBPMCalc::event(QEvent* event) {
  // Moved or sized from its system menu, the window holds the mouse, and
  // Enter and Esc end the move.
  const bool movingFromSystemMenu = QWidget::mouseGrabber() == this;
  if (!movingFromSystemMenu && handleKey(event)) return true;
  return MdiChild::event(event);
}

bool frmBPMCalc::eventFilter(QObject* watched, QEvent* event) {
  if (handleKey(event)) return true;
  return MdiChild::eventFilter(watched, event);
}

// Shift, Ctrl and Alt are not looked at. Returns whether the key was used.
bool frmBPMCalc::handleKey(QEvent* event) {
  if (event->type() == QEvent::KeyRelease) {
    // Some systems send a release before each repeated press while the key
    // is still held; the beat lasts until the key really goes up.
    if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) m_labelBeat->clear();
    return false;
  }
  if (event->type() != QEvent::KeyPress) return false;
  switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      tap();
      return true;
    case Qt::Key_Escape:
      clearTaps();
      return true;
    default:
      return false;
  }
}

void frmBPMCalc::tap() {
  m_labelBeat->setText(tr("BEAT"));
  const auto result = modBPM::RegisterTap(clock(), QLocale().decimalPoint().toStdString());
  m_rtf1->moveCursor(QTextCursor::End);
  if (!result) return;
  QString line = QString::fromStdString(result->line);
  line.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  m_rtf1->insertPlainText(line);
  m_labelMean->setText(tr("Mean: %1").arg(QString::fromStdString(result->meanText)));
}

void frmBPMCalc::clearTaps() {
  modBPM::ClearTaps();
  m_rtf1->clear();
}

}  // namespace melvo
