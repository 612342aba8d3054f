#pragma once

#include <QStyledItemDelegate>

namespace melvo {

// Draws the song list's cells as usual, and gives a FileName or Path cell
// whose text does not fit its width a tool tip with the whole text.
class CutTextTips : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;
};

}  // namespace melvo
