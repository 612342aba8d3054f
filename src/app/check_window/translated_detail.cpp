/*
 * Translates an English check detail into the user's language by matching it against readers built
 * once from the core's detail templates, trying those with the most literal text first. The values
 * captured from a match are translated in turn unless they stand in quotes, and are then put into
 * the translated template. A text that matches no template is split on "; " and each part is
 * translated alone; otherwise it stays as it is. translatedDetail does no matching at all when the
 * first template translates to itself.
 */
#include "app/check_window/translated_detail.h"

#include <QRegularExpression>
#include <algorithm>
#include <vector>

#include "app/window_system/core_text.h"
#include "core/check/detail_text.h"

namespace melvo {
namespace {

// One reader per detail template: an anchored pattern for the English text, plus how each captured
// group maps back to the template's placeholders.
struct Reader {
  const char* english;
  QRegularExpression pattern;  // the whole text; a value never spans "; "
  std::vector<int> order;      // the template's number of each captured value
  std::vector<bool> quoted;    // whether it stands in quotes, as a value of the song
  // The count of template characters outside placeholders. Readers are sorted on it so that the
  // most specific template is tried first.
  qsizetype literalLength;
};

std::vector<Reader> makeReaders() {
  static const QRegularExpression placeholder(QStringLiteral("%([1-9])"));
  std::vector<Reader> readers;
  for (const DetailTemplate& entry : kDetailTexts) {
    const QString text = QString::fromUtf8(entry.text);
    Reader reader{entry.text, {}, {}, {}, 0};
    QString pattern = QStringLiteral("^");
    qsizetype at = 0;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text)) {
      // Each placeholder becomes a lazy group that cannot cross "; ". A template "Tag %1 is empty"
      // becomes ^Tag (…) is empty$ with its literal parts escaped.
      pattern +=
          QRegularExpression::escape(text.mid(at, match.capturedStart() - at)) + QStringLiteral("((?:(?!; ).)*?)");
      reader.literalLength += match.capturedStart() - at;
      reader.order.push_back(match.captured(1).toInt());
      // A value counts as quoted only when the character just before its placeholder is a double
      // quote.
      reader.quoted.push_back(match.capturedStart() > 0 && text[match.capturedStart() - 1] == u'"');
      at = match.capturedEnd();
    }
    reader.literalLength += text.size() - at;
    reader.pattern.setPattern(pattern + QRegularExpression::escape(text.mid(at)) + QStringLiteral("$"));
    reader.pattern.setPatternOptions(QRegularExpression::DotMatchesEverythingOption);
    readers.push_back(std::move(reader));
  }
  // A stable sort keeps the table's own order among templates with equal literal length.
  std::stable_sort(readers.begin(), readers.end(),
                   [](const Reader& a, const Reader& b) { return a.literalLength > b.literalLength; });
  return readers;
}

// The translated template with its values in place, in one pass.
QString filled(const QString& pattern, const std::vector<QString>& values) {
  QString text;
  qsizetype at = 0;
  while (at < pattern.size()) {
    // Only one digit is read after a percent sign, so "%10" gives value 1 followed by "0". Numbers
    // of 0, or above the count of values, are copied as they stand.
    const int number = at + 1 < pattern.size() && pattern[at] == u'%' ? pattern[at + 1].digitValue() : -1;
    if (number >= 1 && number <= static_cast<int>(values.size())) {
      text += values[number - 1];
      at += 2;
    } else {
      text += pattern[at++];
    }
  }
  return text;
}

QString translated(const QString& english, const QString& keep) {
  static const std::vector<Reader> readers = makeReaders();
  // The song's own text, when the whole detail is exactly that text, is never matched against the
  // templates.
  if (english == keep) return english;
  for (const Reader& reader : readers) {
    const QRegularExpressionMatch match = reader.pattern.match(english);
    if (!match.hasMatch()) continue;
    // Sized by the highest placeholder number, so a template may use its numbers out of order,
    // e.g. order {2,1} yields two slots, filled in reverse.
    std::vector<QString> values(reader.order.empty() ? 0 : *std::max_element(reader.order.begin(), reader.order.end()));
    for (std::size_t i = 0; i < reader.order.size(); ++i) {
      const QString value = match.captured(static_cast<int>(i) + 1);
      // Unquoted values are translated recursively, so a value that is itself a template reads in
      // the user's language too.
      values[reader.order[i] - 1] = reader.quoted[i] ? value : translated(value, keep);
    }
    return filled(coreText(kDetailTextContext, reader.english), values);
  }
  // The recursion ends here, because the parts produced by the split below no longer contain "; ".
  if (!english.contains(QStringLiteral("; "))) return english;
  QStringList parts = english.split(QStringLiteral("; "));
  for (QString& part : parts) part = translated(part, keep);
  return parts.join(QStringLiteral("; "));
}

}  // namespace

QString translatedDetail(std::string_view english, std::string_view keep) {
  // Without a translation every template reads as itself.
  const char* line = kDetailTexts.front().text;
  // The first template serves as a probe: if it comes back unchanged, no translation is loaded and
  // the English is returned as it is.
  if (coreText(kDetailTextContext, line) == QLatin1String(line)) return QString::fromUtf8(english);
  return translated(QString::fromUtf8(english), keep.empty() ? QString() : QString::fromUtf8(keep));
}

}  // namespace melvo
