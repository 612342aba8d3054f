#pragma once

#include <QString>
#include <optional>
#include <vector>

class QWidget;

namespace melvo {

struct PlatformServices;
class SongListModel;

// What an export writes of the song list: the rows the filter shows, the
// columns the list shows (in its order) and the list's name.
struct ShownSongList {
  SongListModel& model;
  std::vector<int> columns;
  QString name;
};

// Writes the rows the list shows, in artist order, to a file the user
// names in a Save As dialog owned by owner: an HTML table, a CSV table of
// the shown columns, JSON with every column, or a PDF song book, as the
// name's extension or else the type chosen in the dialog says (a name
// without an extension gets the type's). The file is replaced atomically; a
// failure to write is shown to the user. The list keeps its own order.
// Returns the file written, or nothing.
std::optional<QString> ExportSongListToHtml(QWidget* owner, const PlatformServices& services,
                                            const ShownSongList& list);

}  // namespace melvo
