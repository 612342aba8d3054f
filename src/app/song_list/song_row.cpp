#include "app/song_list/song_row.h"

#include <QDateTime>

#include "core/text/text_codec.h"

namespace melvo {
namespace {

QString modifiedText(std::int64_t nanoseconds) {
  if (nanoseconds == 0) return {};
  return QDateTime::fromMSecsSinceEpoch(nanoseconds / 1'000'000).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// No cell shows more; drawing or sorting a value of megabytes (a header line
// without an end) would hold up the list for minutes on every repaint.
constexpr qsizetype kShownCharacters = 4096;

QString shownText(const std::string& bytes, std::optional<TextEncoding> encoding) {
  QString text = QString::fromStdString(encoding ? displayText(bytes, *encoding) : displayText(bytes));
  if (text.size() <= kShownCharacters) return text;
  text.truncate(text.at(kShownCharacters).isLowSurrogate() ? kShownCharacters - 1 : kShownCharacters);
  return text + QChar(0x2026);
}

}  // namespace

void SongRow::setValue(int column, const std::string& bytes) {
  if (column >= kValues) return;
  values[column] = bytes;
  // A value of up to that many bytes has no more characters than are shown.
  const bool isLong = bytes.size() > static_cast<std::size_t>(kShownCharacters);
  if (isLong && !m_longTexts) m_longTexts = std::make_unique<std::array<QString, kValues>>();
  if (m_longTexts) (*m_longTexts)[column] = isLong ? shownText(bytes, valueEncoding(column)) : QString();
}

QString SongRow::text(int column) const {
  if (column == SongField::Encoding) return encoding ? QString::fromStdString(encodingName(*encoding)) : QString();
  if (column == SongField::Modified) return modifiedText(modifiedNs);
  if (m_longTexts && !(*m_longTexts)[column].isNull()) return (*m_longTexts)[column];
  return shownText(values[column], valueEncoding(column));
}

std::string SongRow::wholeText(int column) const {
  if (column >= kValues) return text(column).toStdString();
  const std::optional<TextEncoding> encoding = valueEncoding(column);
  return encoding ? displayText(values[column], *encoding) : displayText(values[column]);
}

// The file's name and folder are names on the disk, not text of the song.
std::optional<TextEncoding> SongRow::valueEncoding(int column) const {
  return column >= SongField::Artist ? encoding : std::nullopt;
}

SongRow::SongRow(const SongRow& other)
    : values(other.values),
      encoding(other.encoding),
      modifiedNs(other.modifiedNs),
      checked(other.checked),
      m_longTexts(other.m_longTexts ? std::make_unique<std::array<QString, kValues>>(*other.m_longTexts) : nullptr) {}

SongRow SongRow::copyOf(const std::vector<int>& columns) const {
  SongRow copy;
  copy.encoding = encoding;
  copy.modifiedNs = modifiedNs;
  for (const int column : columns) {
    if (column >= kValues) continue;
    copy.values[column] = values[column];
    if (!m_longTexts || (*m_longTexts)[column].isNull()) continue;
    if (!copy.m_longTexts) copy.m_longTexts = std::make_unique<std::array<QString, kValues>>();
    (*copy.m_longTexts)[column] = (*m_longTexts)[column];
  }
  return copy;
}

SongRow& SongRow::operator=(const SongRow& other) {
  if (this != &other) *this = SongRow(other);
  return *this;
}

}  // namespace melvo
