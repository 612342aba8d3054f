/*
 * Keeps song text as plain lines: every Enter variant starts a new block, and pasted text has each
 * separator mapped to \n.
 */
#include "app/viewer/song_text_edit.h"

#include <QKeyEvent>
#include <QMimeData>

namespace melvo {

void SongTextEdit::keyPressEvent(QKeyEvent* event) {
  const bool breaksLine = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (!breaksLine || isReadOnly()) {
    QPlainTextEdit::keyPressEvent(event);
    return;
  }
  // A new block even with Shift, where the base class would insert U+2028.
  textCursor().insertBlock();
  ensureCursorVisible();
  event->accept();
}

void SongTextEdit::insertFromMimeData(const QMimeData* source) {
  if (!source->hasText()) return;
  QString text = source->text();
  // CR LF is replaced before a lone CR, so it becomes one break, not two.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  for (const QChar separator : {QChar(u'\r'), QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator)}) {
    text.replace(separator, QLatin1Char('\n'));
  }
  textCursor().insertText(text);
  ensureCursorVisible();
}

}  // namespace melvo
