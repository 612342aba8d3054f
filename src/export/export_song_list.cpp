#include "export/export_song_list.h"

#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <exception>
#include <string>
#include <vector>

#include "export/song_list_html.h"
#include "library/file_system.h"
#include "shell/window_system/error_message.h"
#include "shell/window_system/platform_services.h"
#include "ui/song_list_model.h"

namespace melvo {
namespace {

// The dialog hides the pattern in the last parentheses and shows the rest;
// "*" also lists files without a dot in their name.
const QString kAllFilesFilter = QStringLiteral("All Files (*.*) (*)");

// Every row, checked or not, in artist order.
std::vector<SongListHtmlRow> rowsInArtistOrder(SongListModel& list) {
  std::vector<SongListHtmlRow> rows;
  for (const SongRow* row : list.rowsSortedBy(SongListModel::Artist)) {
    const auto& values = row->values;
    rows.push_back({values[SongListModel::Artist], values[SongListModel::Title], values[SongListModel::Genre],
                    values[SongListModel::Edition], row->encoding});
  }
  return rows;
}

}  // namespace

std::optional<QString> ExportSongListToHtml(QWidget* owner, const PlatformServices& services, SongListModel& list) {
  const std::vector<SongListHtmlRow> rows = rowsInArtistOrder(list);
  QString chosen =
      services.saveFileName(owner, QStringLiteral("Save As..."), QStringLiteral("MySongList.html"), kAllFilesFilter);
  if (chosen.isEmpty()) return std::nullopt;
  if (QFileInfo(chosen).suffix().isEmpty()) chosen += QStringLiteral(".html");
  try {
    fileSystem().WriteWholeFile(QFile::encodeName(chosen).toStdString(), BuildSongListHtml(rows));
  } catch (const std::exception& e) {
    showError(owner, QObject::tr("Cannot export the song list to %1.").arg(chosen), e);
    return std::nullopt;
  }
  return chosen;
}

}  // namespace melvo
