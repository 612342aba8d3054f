/*
 * Gives the song list its tool tips. Events other than ToolTip, and columns other than FileName or
 * Path, go to the base delegate. For those two columns, the cell's text is measured against the
 * style's text rectangle, and a tip with the whole text is shown only when the text is cut.
 */
#include "app/song_list/cut_text_tips.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

#include "app/song_list/song_list_model.h"

namespace melvo {

bool CutTextTips::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                            const QModelIndex& index) {
  const bool named = index.column() == SongListModel::FileName || index.column() == SongListModel::Path;
  if (!event || event->type() != QEvent::ToolTip || !named) {
    return QStyledItemDelegate::helpEvent(event, view, option, index);
  }
  QStyleOptionViewItem cell = option;
  initStyleOption(&cell, index);
  const QStyle* style = cell.widget ? cell.widget->style() : view->style();
  const QRect textArea = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, cell.widget);
  if (cell.fontMetrics.horizontalAdvance(cell.text) <= textArea.width()) {
    // A text that fits hides any tip left from another cell, and the event is still claimed, so
    // the base shows no tip of its own.
    QToolTip::hideText();
    return true;
  }
  // Passing option.rect keeps the tip up only while the pointer stays in this cell.
  QToolTip::showText(event->globalPos(), cell.text, view->viewport(), option.rect);
  return true;
}

}  // namespace melvo
