#pragma once

#include <functional>

#include "app/window_system/mdi_child.h"

class QLabel;
class QPlainTextEdit;

namespace melvo {

// The tap tempo calculator: every Enter is a tap, Esc starts a new series.
// The series lives in modBPM, so closing the window does not end it.
class frmBPMCalc : public MdiChild {
  Q_OBJECT

 public:
  explicit frmBPMCalc(ChildHost& host);
  void load();

  // Seconds on a monotonic clock; tests put their own in.
  std::function<double()> clock;

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void createControls();
  bool handleKey(QEvent* event);
  void tap();
  void clearTaps();
  float innerHeightTwips() const;
  void setRtf1Height(float height);

  QLabel* m_label2 = nullptr;
  QPlainTextEdit* m_rtf1 = nullptr;
  QLabel* m_label1 = nullptr;
  QLabel* m_labelMean = nullptr;
  QLabel* m_labelBeat = nullptr;
};

}  // namespace melvo
