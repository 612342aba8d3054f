#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>

namespace melvo {

// The program's translation and Qt's own (for its standard dialogs and
// buttons) for the first of the user's languages that the program is
// translated into, installed while this lives. English, the language the
// program is written in, needs none: a user who prefers English to German
// ("en:de") sees English.
class Translations {
 public:
  explicit Translations(const QStringList& uiLanguages);
  ~Translations();
  Translations(const Translations&) = delete;
  Translations& operator=(const Translations&) = delete;

  // "de", or empty while the program speaks English.
  QString language() const { return m_language; }

 private:
  QTranslator m_program;
  QTranslator m_qt;
  QString m_language;
};

}  // namespace melvo
