#include "app/song_list/export_song_list.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <array>
#include <exception>
#include <string>

#include "app/pdf/song_book_pdf.h"
#include "app/song_list/song_list_model.h"
#include "app/window_system/error_message.h"
#include "app/window_system/platform_services.h"
#include "core/export/song_book.h"
#include "core/export/song_list_html.h"
#include "core/export/song_list_tables.h"
#include "core/files/file_system.h"
#include "core/files/path_text.h"
#include "core/text/text_codec.h"

namespace melvo {
namespace {

enum class Format { Html, Csv, Json, Pdf };

struct FormatType {
  Format format;
  const char* filter;  // as the dialog offers it
  const char* extension;
};

constexpr std::array<FormatType, 4> kFormats = {{
    {Format::Html, "HTML song list (*.html *.htm)", "html"},
    {Format::Csv, "CSV table (*.csv)", "csv"},
    {Format::Json, "JSON data (*.json)", "json"},
    {Format::Pdf, "PDF song book (*.pdf)", "pdf"},
}};

// The keys of the JSON export: every field's, then the song file's path.
std::vector<std::string> jsonKeys() {
  std::vector<std::string> keys;
  for (const SongFieldInfo& field : kSongFields) keys.emplace_back(field.jsonKey);
  keys.emplace_back("fullPath");
  return keys;
}

QString filters() {
  QStringList all;
  for (const FormatType& type : kFormats) all << QString::fromLatin1(type.filter);
  return all.join(QStringLiteral(";;"));
}

// The format a name's extension names, else the one of the type chosen.
const FormatType& formatFor(const QString& name, const QString& chosenType) {
  const QString suffix = QFileInfo(name).suffix().toLower();
  for (const FormatType& type : kFormats) {
    if (suffix == QLatin1String(type.extension) || (type.format == Format::Html && suffix == QLatin1String("htm"))) {
      return type;
    }
  }
  for (const FormatType& type : kFormats) {
    if (chosenType == QLatin1String(type.filter)) return type;
  }
  return kFormats.front();
}

std::string text(const SongRow& row, int column) { return row.wholeText(column); }
// The song book prints a value as the list shows it: a huge one cut short.
std::string shortText(const SongRow& row, int column) { return row.text(column).toStdString(); }

std::string html(const std::vector<const SongRow*>& rows) {
  std::vector<SongListHtmlRow> table;
  for (const SongRow* row : rows) {
    const auto& values = row->values;
    table.push_back({values[SongListModel::Artist], values[SongListModel::Title], values[SongListModel::Genre],
                     values[SongListModel::Edition], row->encoding});
  }
  return BuildSongListHtml(table);
}

std::string csv(const ShownSongList& list, const std::vector<const SongRow*>& rows) {
  std::vector<std::string> captions;
  for (const int column : list.columns) {
    captions.push_back(list.model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
  }
  std::vector<std::vector<std::string>> table;
  for (const SongRow* row : rows) {
    std::vector<std::string>& record = table.emplace_back();
    for (const int column : list.columns) record.push_back(text(*row, column));
  }
  return BuildSongListCsv(captions, table);
}

std::string json(const std::vector<const SongRow*>& rows) {
  std::vector<std::vector<std::string>> table;
  for (const SongRow* row : rows) {
    std::vector<std::string>& record = table.emplace_back();
    for (int column = 0; column < SongRow::kColumns; ++column) record.push_back(text(*row, column));
    record.push_back(displayText(joinPath(row->values[SongListModel::Path], row->values[SongListModel::FileName])));
  }
  return BuildSongListJson(jsonKeys(), table);
}

std::string pdf(const ShownSongList& list, const std::vector<const SongRow*>& rows) {
  std::vector<SongBookSong> songs;
  for (const SongRow* row : rows) {
    songs.push_back({shortText(*row, SongListModel::Artist), shortText(*row, SongListModel::Title),
                     shortText(*row, SongListModel::Language), shortText(*row, SongListModel::Year)});
  }
  return SongBookPdf(list.name, QDate::currentDate(), static_cast<int>(rows.size()), songBookSections(songs),
                     localePaperSize())
      .toStdString();
}

}  // namespace

std::optional<QString> ExportSongListToHtml(QWidget* owner, const PlatformServices& services,
                                            const ShownSongList& list) {
  const std::vector<const SongRow*> rows = list.model.rowsSortedBy(SongListModel::Artist);
  QString chosenType;
  QString chosen = services.saveFileName(owner, QStringLiteral("Save As..."), QStringLiteral("MySongList.html"),
                                         filters(), &chosenType);
  if (chosen.isEmpty()) return std::nullopt;
  const FormatType& type = formatFor(chosen, chosenType);
  if (QFileInfo(chosen).suffix().isEmpty()) chosen += QLatin1Char('.') + QLatin1String(type.extension);
  try {
    std::string bytes;
    switch (type.format) {
      case Format::Html:
        bytes = html(rows);
        break;
      case Format::Csv:
        bytes = csv(list, rows);
        break;
      case Format::Json:
        bytes = json(rows);
        break;
      case Format::Pdf:
        bytes = pdf(list, rows);
        break;
    }
    fileSystem().WriteWholeFile(QFile::encodeName(chosen).toStdString(), bytes);
  } catch (const std::exception& e) {
    showError(owner, QObject::tr("Cannot export the song list to %1.").arg(chosen), e);
    return std::nullopt;
  }
  return chosen;
}

}  // namespace melvo
