#include "app/frame/frame_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <optional>
#include <utility>

#include "app/window_system/placement.h"
#include "app/window_system/twips.h"
#include "core/settings/settings_store.h"
#include "core/text/number_text.h"

namespace melvo {
namespace {

constexpr const char* kPositionSection = "Position";
constexpr QSize kNoScreenSize(960, 720);
// A first start covers this share of the screen's available area.
constexpr double kFirstStartShare = 0.8;

}  // namespace

FramePlacement::FramePlacement(QWidget& frame, SettingsStore& settings) : m_frame(frame), m_settings(settings) {}

void FramePlacement::restore() {
  float placement[4] = {};
  bool complete = true;
  for (int i = 0; const char* key : {"Left", "Top", "Height", "Width"}) {
    const std::optional<float> value = parseSingle(m_settings.read(kPositionSection, key));
    complete = complete && value.has_value();
    placement[i++] = value.value_or(0);
  }
  const QRect stored(toPixels(placement[0]), toPixels(placement[1]), toPixels(placement[3]), toPixels(placement[2]));
  std::optional<QRect> outer = complete ? fitToScreen(stored) : std::nullopt;
  if (!outer) outer = defaultPlacement();
  // Until the window manager has framed the window its frame adds nothing;
  // the frame's own size is taken off once it is known.
  m_pendingOuter = *outer;
  m_frame.move(outer->topLeft());
  m_frame.resize(outer->size());
  if (m_settings.read(kPositionSection, "Maximized") == "1") {
    m_frame.setWindowState(m_frame.windowState() | Qt::WindowMaximized);
  }
}

QRect FramePlacement::defaultPlacement() const {
  const QScreen* primary = QGuiApplication::primaryScreen();
  const QRect available = primary ? primary->availableGeometry() : QRect(QPoint(0, 0), kNoScreenSize);
  const QSize size = (QSizeF(available.size()) * kFirstStartShare).toSize();
  return QRect(available.center() - QPoint(size.width() / 2, size.height() / 2), size);
}

void FramePlacement::frameChanged(QEvent::Type change) {
  if (change == QEvent::WindowStateChange) {
    // The user has taken over the window's size.
    if (!isNormalState(m_frame)) m_pendingOuter = QRect();
    return;
  }
  fitFrameOnceDecorated();
}

// The stored placement is the outer one, frame included; a window manager
// adds its frame some time after the window is shown. Once it has, the
// inner size is made smaller by the frame, so that the outer size is the
// one stored and does not grow from start to start.
void FramePlacement::fitFrameOnceDecorated() {
  if (m_pendingOuter.isNull() || !m_frame.isVisible()) return;
  const QRect frame = m_frame.frameGeometry();
  const QRect inner = m_frame.geometry();
  if (frame == inner) return;
  const QRect wanted = std::exchange(m_pendingOuter, QRect());
  m_frame.resize(wanted.size() - (frame.size() - inner.size()));
  m_frame.move(wanted.topLeft());
}

bool FramePlacement::songListMaximized() const { return m_settings.read(kPositionSection, "FileMaximized") == "1"; }

// The maximised states are kept beside the normal placement, which stays
// that of the last exit in the normal state.
void FramePlacement::save(const QWidget* songList) {
  if (songList) m_settings.write(kPositionSection, "FileMaximized", songList->isMaximized() ? "1" : "0");
  if (m_frame.isMinimized()) return;
  m_settings.write(kPositionSection, "Maximized", m_frame.isMaximized() ? "1" : "0");
  if (!isNormalState(m_frame)) return;
  const TwipsRect outer = outerTwips(m_frame);
  m_settings.write(kPositionSection, "Left", formatSingle(outer.left));
  m_settings.write(kPositionSection, "Top", formatSingle(outer.top));
  m_settings.write(kPositionSection, "Height", formatSingle(outer.height));
  m_settings.write(kPositionSection, "Width", formatSingle(outer.width));
}

}  // namespace melvo
