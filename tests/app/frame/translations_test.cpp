/*
 * Checks the German translation and the German frame. One helper copies the German .ts file, runs
 * lupdate on the copy with the build's arguments and parses the result into Message records. The
 * first test then requires every message to be finished and non-empty, with the same placeholder
 * set and the same presence of a mnemonic as its source. The other tests switch language by
 * constructing a Translations object, then read back translated check details, menus, titles,
 * counts, Qt's standard buttons and the help page path.
 */
#include "app/frame/translations.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStatusBar>
#include <QTreeView>
#include <QXmlStreamReader>

#include "app/check_window/translated_detail.h"
#include "app/song_list/frm_file_list.h"
#include "core/check/detail_text.h"
#include "core/settings/ini_file.h"
#include "support/window_fixture.h"

namespace melvo {
namespace {

using test::WindowTest;

// One message of the .ts file, under the context whose name element came last before it; finished
// is true only when its translation element has no type attribute.
struct Message {
  QString context;
  QString source;
  QStringList translations;  // one, or one per plural form
  bool finished = true;
};

// The German translation brought up to date with the sources, as the
// update_translations target would, in a copy.
QList<Message> germanMessagesOfTheSources(const test::TempFolder& dir) {
  // lupdate rewrites the file it is given, so it works on a copy in the temp folder and the .ts
  // file in the sources stays as it is.
  const QString ts = QString::fromStdString(dir.at("melvo_de.ts"));
  EXPECT_TRUE(QFile::copy(QStringLiteral(MELVO_GERMAN_TS), ts));
  QProcess lupdate;
  // The build's arguments come as one string joined by '|'; splitting it gives the argument list,
  // and -silent and -ts with the copy's path are appended.
  lupdate.start(QStringLiteral(MELVO_LUPDATE),
                QString::fromUtf8(MELVO_LUPDATE_ARGUMENTS).split(u'|') + QStringList{"-silent", "-ts", ts});
  // Waits up to 120 seconds; a timeout or a non-zero exit fails the test with lupdate's error
  // output.
  EXPECT_TRUE(lupdate.waitForFinished(120'000) && lupdate.exitCode() == 0) << lupdate.readAllStandardError().data();
  QFile file(ts);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  QList<Message> messages;
  QString context;
  bool numerus = false;
  while (!xml.atEnd()) {
    // Only start elements are looked at, and type is read from each one, so on a translation
    // element it is that element's own type.
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const QString type = xml.attributes().value(QStringLiteral("type")).toString();
    if (xml.name() == u"name") context = xml.readElementText();
    if (xml.name() == u"message") {
      messages.append(Message{context, {}, {}, true});
      // numerus stays set for the rest of the message, so the check below knows whether its texts
      // sit in numerusform children or in translation itself.
      numerus = xml.attributes().value(QStringLiteral("numerus")) == u"yes";
    }
    if (xml.name() == u"source") messages.last().source = xml.readElementText();
    if (xml.name() == u"translation" && type == u"obsolete") messages.removeLast();
    if (xml.name() == u"translation" && type != u"obsolete") messages.last().finished = type.isEmpty();
    // A plural message with two numerusform elements contributes two texts, while a plain one
    // contributes its translation's text. Blank texts are dropped, so an empty translation leaves
    // the list empty and the test reports it.
    if ((xml.name() == u"translation" && !numerus) || xml.name() == u"numerusform") {
      const QString text = xml.readElementText();
      if (!text.trimmed().isEmpty()) messages.last().translations << text;
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return messages;
}

// Collects %1 to %9, %n, %v and %m as a set, so order and repeats do not count. "%2 von %1, %1"
// and "%1 of %2" both give {%1, %2}. Only one digit is taken, so "%12" counts as %1.
QSet<QString> placeholders(const QString& text) {
  QSet<QString> found;
  static const QRegularExpression placeholder(QStringLiteral("%(\\d|n|v|m)"));
  for (const QRegularExpressionMatch& match : placeholder.globalMatch(text)) found << match.captured();
  return found;
}

// "&&" stands for a literal ampersand and is removed first, so "Save && Quit" has no mnemonic and
// "&Datei" has one. The argument is a copy, so the caller's string is untouched.
bool hasMnemonic(QString text) { return text.remove(QStringLiteral("&&")).contains(u'&'); }

TEST(TranslationTest, EverySourceTextHasAGermanTranslationWithItsPlaceholdersAndMnemonic) {
  const test::TempFolder dir;
  const QList<Message> messages = germanMessagesOfTheSources(dir);
  // Guards against a parse that finds almost nothing, which would let the loop below pass without
  // checking anything.
  EXPECT_GT(messages.size(), 200);
  for (const Message& message : messages) {
    const std::string where = (message.context + u' ' + message.source).toStdString();
    EXPECT_TRUE(message.finished && !message.translations.isEmpty()) << "not translated: " << where;
    for (const QString& translation : message.translations) {
      EXPECT_EQ(placeholders(translation), placeholders(message.source))
          << where << " -> " << translation.toStdString();
      EXPECT_EQ(hasMnemonic(translation), hasMnemonic(message.source)) << where << " -> " << translation.toStdString();
    }
  }
}

TEST(TranslatedDetailTest, TheCheckDetailsReadBackIntoGermanWithTheirValuesKept) {
  const std::string overlap = detailText(DetailText::LineAndMore, {"12", "3", detailText(DetailText::NoteOverlaps)});
  const std::string notFixed = detailText(DetailText::NotFixed, {overlap, detailText(DetailText::ChangedOnDisk)});
  const std::string duet = detailText(DetailText::Line, {"2", detailText(DetailText::OldDuetName, {"1", "#P1"})}) +
                           "; " + detailText(DetailText::VoiceWithoutTag, {"2", "#P2"});
  // Before any Translations object exists, the detail comes back in English exactly as built.
  EXPECT_EQ(translatedDetail(notFixed), QString::fromStdString(notFixed));
  const Translations german({"de"});
  EXPECT_EQ(translatedDetail(notFixed),
            "Zeile 12 und 3 weitere: eine Note, die beginnt, bevor die darüber endet (nicht behoben: er wurde seit der "
            "Prüfung auf dem Datenträger geändert: Prüfen Sie ihn erneut)");
  // Details joined by "; " are translated piece by piece, and the tag values #P1 and #P2 pass
  // through unchanged.
  EXPECT_EQ(translatedDetail(duet), "Zeile 2: #DUETSINGERP1 ist der alte Name von #P1; P2 wird ohne #P2 verwendet");
  // A song's own text stays, even where it reads like the check's.
  EXPECT_EQ(translatedDetail(detailText(DetailText::NoNumber, {"seconds", detailText(DetailText::Seconds)})),
            "„seconds“ ist keine Zahl (Sekunden)");
  EXPECT_EQ(translatedDetail("text after E", "text after E"), "text after E");
  // A song's own text comes back unchanged, even with the "; " that joins details and a "%1" in
  // it.
  EXPECT_EQ(translatedDetail("Front; Cover %1.jpg"), "Front; Cover %1.jpg");
}

class GermanFrameTest : public WindowTest {};

TEST_F(GermanFrameTest, TheFrameSpeaksGermanAndEnglishStaysTheDefault) {
  // The first preferred language decides. English first gives an empty language, the untranslated
  // program, even though German follows; de-DE first gives "de" without its region.
  EXPECT_TRUE(Translations({"en-GB", "de-DE"}).language().isEmpty());
  const Translations german({"de-DE", "en-US"});
  ASSERT_EQ(german.language(), "de");
  writeSong("songs/a.txt", "#TITLE:Lied\r\n#ARTIST:Sänger\r\n");
  WriteIniValue(iniPath, "Folders", "LastSongFolder", dir.at("songs/"));
  frmMain& frame = start();
  waitForWork();
  frame.mdiArea()->setActiveSubWindow(&list());
  QStringList menus;
  for (QAction* menu : frame.menuBar()->actions()) menus << menu->text();
  EXPECT_EQ(menus, QStringList({"&Datei", "&Extras", "&Fenster", "&Hilfe"}));
  EXPECT_EQ(list().windowTitle(), "Songliste");
  EXPECT_EQ(list().findChild<QTreeView*>("FileList1")->model()->headerData(2, Qt::Horizontal), "Interpret");
  // With one song the status uses the singular form.
  EXPECT_EQ(frame.statusBar()->findChild<QLabel*>("scanStatus")->text(), "1 Song");
  // Qt's own words, in its standard dialogs.
  EXPECT_EQ(QDialogButtonBox(QDialogButtonBox::Cancel).button(QDialogButtonBox::Cancel)->text(), "Abbrechen");
  // Help opens a URL rather than a window; the fixture collects opened URLs in openedUrls, and the
  // German help page must be the one asked for.
  frame.findChild<QAction*>("mnuHelp")->trigger();
  ASSERT_EQ(openedUrls.size(), 1);
  EXPECT_TRUE(openedUrls[0].path().endsWith("/help/melvoshelp_de.html")) << openedUrls[0].path().toStdString();
}

}  // namespace
}  // namespace melvo
