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

SongRow::SongRow(SharedSong song) : m_song(std::move(song)) {
  for (int column = 0; column < kValues; ++column) {
    // A value of up to that many bytes has no more characters than are shown.
    const std::string& bytes = value(column);
    if (bytes.size() <= static_cast<std::size_t>(kShownCharacters)) continue;
    if (!m_longTexts) m_longTexts = std::make_unique<std::array<QString, kValues>>();
    (*m_longTexts)[column] = shownText(bytes, valueEncoding(column));
  }
}

SongRow::SongRow(const SongRow& other)
    : checked(other.checked),
      m_song(other.m_song),
      m_longTexts(other.m_longTexts ? std::make_unique<std::array<QString, kValues>>(*other.m_longTexts) : nullptr) {}

SongRow& SongRow::operator=(const SongRow& other) {
  if (this != &other) *this = SongRow(other);
  return *this;
}

const std::string& SongRow::value(int column) const {
  if (column == SongField::FileName) return m_song->name;
  if (column == SongField::Path) return m_song->folder;
  return m_song->song.values.at(static_cast<std::size_t>(column - kFirstTagField));
}

QString SongRow::text(int column) const {
  if (column == SongField::Encoding) return encoding() ? QString::fromStdString(encodingName(*encoding())) : QString();
  if (column == SongField::Modified) return modifiedText(modifiedNs());
  if (m_longTexts && !(*m_longTexts)[column].isNull()) return (*m_longTexts)[column];
  return shownText(value(column), valueEncoding(column));
}

std::string SongRow::wholeText(int column) const {
  if (column >= kValues) return text(column).toStdString();
  const std::optional<TextEncoding> encoding = valueEncoding(column);
  return encoding ? displayText(value(column), *encoding) : displayText(value(column));
}

// The file's name and folder are names on the disk, not text of the song.
std::optional<TextEncoding> SongRow::valueEncoding(int column) const {
  return column >= SongField::Artist ? encoding() : std::nullopt;
}

}  // namespace melvo
