#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace melvo {

struct PlatformServices;
class SongListModel;

// Writes every row of the song list, in artist order, as an HTML table to a
// file the user names in a Save As dialog owned by owner (a name without an
// extension gets ".html"); a failure to write is shown to the user. The
// list keeps its own order. Returns the file written, or nothing.
std::optional<QString> ExportSongListToHtml(QWidget* owner, const PlatformServices& services, SongListModel& list);

}  // namespace melvo
