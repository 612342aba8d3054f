/*
 * Song list export in four formats. ExportSongListToHtml runs on the window's side: it asks for a
 * file name, settles the format from the extension or the dialog's type, and copies the shown
 * rows, their artist sort keys, the columns, the name, the date and the paper into a
 * SongListExport. writeSongListExport then works from that copy alone, so it can run on any
 * thread: it sorts the rows by artist, builds the bytes with the format's builder, and writes them
 * unless stopped() says otherwise. kFormats ties each format to its dialog filter and extension
 * and is the one table behind both the filter string and the format choice.
 */
#include "app/song_list/export_song_list.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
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

using Format = SongListExport::Format;

// filter holds the untranslated source text; it is translated when used, so the dialog's chosen
// type can be compared with the translated text.
struct FormatType {
  Format format;
  const char* filter;  // as the dialog offers it, translated
  const char* extension;
};

constexpr std::array<FormatType, 4> kFormats = {{
    {Format::Html, QT_TRANSLATE_NOOP("melvo::SongListExport", "HTML song list (*.html *.htm)"), "html"},
    {Format::Csv, QT_TRANSLATE_NOOP("melvo::SongListExport", "CSV table (*.csv)"), "csv"},
    {Format::Json, QT_TRANSLATE_NOOP("melvo::SongListExport", "JSON data (*.json)"), "json"},
    {Format::Pdf, QT_TRANSLATE_NOOP("melvo::SongListExport", "PDF song book (*.pdf)"), "pdf"},
}};

// Uses the same context as the QT_TRANSLATE_NOOP marks, so the marked strings are found in the
// translation.
QString filterOf(const FormatType& type) { return QCoreApplication::translate("melvo::SongListExport", type.filter); }

QString filters() {
  QStringList all;
  for (const FormatType& type : kFormats) all << filterOf(type);
  // Qt file dialogs separate filters with ";;", e.g. "HTML song list (*.html *.htm);;CSV table
  // (*.csv);;...".
  return all.join(QStringLiteral(";;"));
}

// The format a name's extension names, else the one of the type chosen.
const FormatType& formatFor(const QString& name, const QString& chosenType) {
  // The suffix is lowercased, so "List.HTM" matches too; "htm" is the only extra extension, and it
  // belongs to Html.
  const QString suffix = QFileInfo(name).suffix().toLower();
  for (const FormatType& type : kFormats) {
    if (suffix == QLatin1String(type.extension) || (type.format == Format::Html && suffix == QLatin1String("htm"))) {
      return type;
    }
  }
  // With an unknown extension or none, the dialog's type decides; e.g. "songs.txt" with the CSV
  // type chosen gives Csv.
  for (const FormatType& type : kFormats) {
    if (chosenType == filterOf(type)) return type;
  }
  // Html when neither the extension nor the type matches.
  return kFormats.front();
}

// The columns a format writes, and Artist, its order.
std::string text(const SongRow& row, int column) { return row.wholeText(column); }
// The song book prints a value as the list shows it: a huge one cut short.
std::string shortText(const SongRow& row, int column) { return row.text(column).toStdString(); }

// The rows in artist order, as the list sorts them: equal keys in scan
// order. The list's keys are taken where it had them all.
std::vector<const SongRow*> byArtist(const std::vector<SongRow>& rows, std::vector<QCollatorSortKey> keys) {
  // The keys are reused only when there is one per row; otherwise all of them are made again from
  // the Artist text with the list's collator, so the sort never reads past the end.
  if (keys.size() != rows.size()) {
    const QCollator collator = songListCollator();
    keys.clear();
    keys.reserve(rows.size());
    for (const SongRow& row : rows) keys.push_back(collator.sortKey(row.text(SongListModel::Artist)));
  }
  std::vector<std::size_t> order(rows.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Indices are sorted, not rows, and stable_sort keeps equal artists in scan order: rows B1, A,
  // B2 sort to A, B1, B2.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return keys[a].compare(keys[b]) < 0; });
  std::vector<const SongRow*> sorted;
  sorted.reserve(order.size());
  // The pointers point into the rows passed in, which must outlive them; here they only live for
  // one write.
  for (const std::size_t i : order) sorted.push_back(&rows[i]);
  return sorted;
}

std::string htmlExport(const std::vector<const SongRow*>& rows) {
  std::vector<SongListHtmlRow> table;
  for (const SongRow* row : rows) {
    // HTML writes the values of four fixed columns plus each row's encoding, whatever columns the
    // list shows.
    table.push_back({row->value(SongListModel::Artist), row->value(SongListModel::Title),
                     row->value(SongListModel::Genre), row->value(SongListModel::Edition), row->encoding()});
  }
  return BuildSongListHtml(table);
}

std::string csvExport(const std::vector<int>& columns, const std::vector<const SongRow*>& rows) {
  std::vector<std::string> captions;
  // One caption per shown column, in the list's order, and every record holds one cell for each
  // caption.
  for (const int column : columns) captions.emplace_back(songField(column).caption);
  std::vector<std::vector<std::string>> table;
  for (const SongRow* row : rows) {
    std::vector<std::string>& record = table.emplace_back();
    for (const int column : columns) record.push_back(text(*row, column));
  }
  return BuildSongListCsv(captions, table);
}

// The keys of the JSON export: every field's, then the song file's path.
std::vector<std::string> jsonKeys() {
  std::vector<std::string> keys;
  // Keys and cells pair up by position: jsonExport writes one cell per column index and then the
  // joined path.
  for (const SongFieldInfo& field : kSongFields) keys.emplace_back(field.jsonKey);
  keys.emplace_back("fullPath");
  return keys;
}

std::string jsonExport(const std::vector<const SongRow*>& rows) {
  std::vector<std::vector<std::string>> table;
  for (const SongRow* row : rows) {
    std::vector<std::string>& record = table.emplace_back();
    for (int column = 0; column < SongRow::kColumns; ++column) record.push_back(text(*row, column));
    // The only cell not taken from a column: the Path and FileName values are joined and turned
    // into display text.
    record.push_back(displayText(joinPath(row->value(SongListModel::Path), row->value(SongListModel::FileName))));
  }
  return BuildSongListJson(jsonKeys(), table);
}

std::string pdfExport(const SongListExport& request, const std::vector<const SongRow*>& rows) {
  std::vector<SongBookSong> songs;
  for (const SongRow* row : rows) {
    // The song book always uses these four columns, whatever columns the list shows.
    songs.push_back({shortText(*row, SongListModel::Artist), shortText(*row, SongListModel::Title),
                     shortText(*row, SongListModel::Language), shortText(*row, SongListModel::Year)});
  }
  // The song count is the number of rows passed in; toStdString carries the PDF's bytes over
  // unchanged.
  return SongBookPdf(request.name, request.date, static_cast<int>(rows.size()), songBookSections(songs), request.paper)
      .toStdString();
}

}  // namespace

std::optional<SongListExport> ExportSongListToHtml(QWidget* owner, const PlatformServices& services,
                                                   const ShownSongList& list, const QString& startFolder) {
  QString chosenType;
  QString chosen =
      services.saveFileName(owner, QCoreApplication::translate("melvo::SongListExport", "Save As..."),
                            QDir(startFolder).filePath(QStringLiteral("MySongList.html")), filters(), &chosenType);
  // An empty name means the dialog was cancelled.
  if (chosen.isEmpty()) return std::nullopt;
  const FormatType& type = formatFor(chosen, chosenType);
  // Only a name without a suffix gets one: "list" with the CSV type becomes "list.csv", while
  // "list.txt" is kept as it is.
  if (QFileInfo(chosen).suffix().isEmpty()) chosen += QLatin1Char('.') + QLatin1String(type.extension);
  SongListExport request;
  request.path = chosen;
  // The core gets the name in the local file-name encoding, as the bytes it has on disk.
  request.file = QFile::encodeName(chosen).toStdString();
  request.format = type.format;
  // A copy, so the list can change while a worker writes; the sort keys come along where the list
  // has them.
  SongListModel::RowsCopy copy = list.model.shownRowsInScanOrder(SongListModel::Artist);
  request.rows = std::move(copy.rows);
  request.artistKeys = std::move(copy.keys);
  request.columns = list.columns;
  request.name = list.name;
  request.date = QDate::currentDate();
  // Only a PDF gets the locale's paper; the other formats leave it at its default.
  if (type.format == Format::Pdf) request.paper = localePaperSize();
  return request;
}

bool writeSongListExport(const SongListExport& request, const std::function<bool()>& stopped) {
  // The sort runs here, on the writing thread, not on the window's.
  const std::vector<const SongRow*> rows = byArtist(request.rows, request.artistKeys);
  std::string bytes;
  switch (request.format) {
    case Format::Html:
      bytes = htmlExport(rows);
      break;
    case Format::Csv:
      bytes = csvExport(request.columns, rows);
      break;
    case Format::Json:
      bytes = jsonExport(rows);
      break;
    case Format::Pdf:
      bytes = pdfExport(request, rows);
      break;
  }
  // Asked after the bytes are built and before anything is written, so a stop during a long build
  // leaves no file.
  if (stopped()) return false;
  fileSystem().WriteWholeFile(request.file, bytes);
  return true;
}

}  // namespace melvo
