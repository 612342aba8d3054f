#pragma once

#include <QPlainTextEdit>

namespace melvo {

// The viewer's text box. A song is a sequence of lines, so every key that
// breaks a line (Enter and Return, with Shift or Ctrl too) starts a new
// line, and pasted or dropped text has its line and paragraph separators
// (CR LF, CR, U+2028, U+2029) turned into line breaks; the editor would
// otherwise keep U+2028 as an invisible character inside a line.
class SongTextEdit : public QPlainTextEdit {
  Q_OBJECT

 public:
  using QPlainTextEdit::QPlainTextEdit;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;
};

}  // namespace melvo
