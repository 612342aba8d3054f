#pragma once

#include <QWidget>

class QAbstractItemView;

namespace melvo {

// Shown over an empty song list: "No songs yet. Choose your song folder…",
// centred, with a button that does what Browse does.
class EmptyLibraryHint : public QWidget {
  Q_OBJECT

 public:
  explicit EmptyLibraryHint(QAbstractItemView& list);

 signals:
  void browseRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace melvo
