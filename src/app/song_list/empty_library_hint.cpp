/*
 * A hint laid over an item view as a child of its viewport: a centred, wrapped message and a
 * button that emits browseRequested. The hint filters the viewport's events and follows each
 * resize to keep covering it. Whether the hint is shown is left to its owner.
 */
#include "app/song_list/empty_library_hint.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace melvo {

EmptyLibraryHint::EmptyLibraryHint(QAbstractItemView& list) : QWidget(list.viewport()) {
  setObjectName(QStringLiteral("emptyLibraryHint"));
  auto* text = new QLabel(tr("No songs yet. Choose your song folder\u2026"), this);
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  auto* button = new QPushButton(tr("Choose Song Folder\u2026"), this);
  button->setObjectName(QStringLiteral("btnChooseSongFolder"));
  connect(button, &QPushButton::clicked, this, &EmptyLibraryHint::browseRequested);
  auto* layout = new QVBoxLayout(this);
  layout->addStretch();
  layout->addWidget(text);
  layout->addWidget(button, 0, Qt::AlignHCenter);
  layout->addStretch();
  // The first size is set here; every later size comes from the resize events the filter sees.
  setGeometry(list.viewport()->rect());
  list.viewport()->installEventFilter(this);
}

// It covers the list's viewport, whatever its size.
bool EmptyLibraryHint::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) setGeometry(static_cast<QWidget*>(watched)->rect());
  // The base result is returned, so the viewport still handles its own resize.
  return QWidget::eventFilter(watched, event);
}

}  // namespace melvo
