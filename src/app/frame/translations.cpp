/*
 * Installs the program's translator and Qt's for the first listed language that has a program
 * translation, and removes both on destruction.
 */
#include "app/frame/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace melvo {

Translations::Translations(const QStringList& uiLanguages) {
  for (const QString& name : uiLanguages) {
    const QLocale locale(name);
    // Stopping here means English or C listed earlier beats any translated language listed later.
    if (locale.language() == QLocale::English || locale.language() == QLocale::C) return;
    const QString language = QLocale::languageToCode(locale.language());
    if (!m_program.load(QStringLiteral(":/i18n/melvo_%1").arg(language))) continue;
    m_language = language;
    QCoreApplication::installTranslator(&m_program);
    // Qt's catalogue is optional; the program's translation stays even if it is not found.
    if (m_qt.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
      QCoreApplication::installTranslator(&m_qt);
    }
    return;
  }
}

Translations::~Translations() {
  QCoreApplication::removeTranslator(&m_qt);
  QCoreApplication::removeTranslator(&m_program);
}

}  // namespace melvo
