#pragma once

#include <QDate>
#include <QPageSize>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/song_list/song_list_model.h"

class QWidget;

namespace melvo {

struct PlatformServices;

// What an export writes of the song list: the rows the filter shows, the
// columns the list shows (in its order) and the list's name.
struct ShownSongList {
  SongListModel& model;
  std::vector<int> columns;
  QString name;
};

// An export the user asked for: the file, its format and a copy of what it
// writes, so that it is written on a worker while the list goes on.
struct SongListExport {
  enum class Format { Html, Csv, Json, Pdf };
  QString path;      // as the user named it
  std::string file;  // its bytes, for the core
  Format format = Format::Html;
  std::vector<SongRow> rows;                 // the shown rows, in scan order
  std::vector<QCollatorSortKey> artistKeys;  // the rows' keys, when the list had them all
  std::vector<int> columns;                  // the CSV's
  QString name;                              // the song book's
  QDate date;
  QPageSize paper;
};

// Asks, in a Save As dialog owned by owner, where to export the rows the
// list shows: an HTML table, a CSV table of the shown columns, JSON with
// every column, or a PDF song book, as the name's extension or else the type
// chosen in the dialog says (a name without an extension gets the type's).
// The dialog starts in startFolder (the working folder when it is empty).
// Returns what to write, or nothing when the user cancels.
std::optional<SongListExport> ExportSongListToHtml(QWidget* owner, const PlatformServices& services,
                                                   const ShownSongList& list, const QString& startFolder = {});

// Writes the export, its rows in artist order as the list sorts them; the
// file is replaced atomically. Any thread may write it. stopped() is asked
// before the file is written: a stopped export leaves no file. Throws what
// keeps it from being written; returns whether it was.
bool writeSongListExport(const SongListExport& request, const std::function<bool()>& stopped);

}  // namespace melvo
