#include "export/export_song_list.h"

#include <QFile>
#include <QObject>
#include <exception>
#include <string>
#include <vector>

#include "export/song_list_html.h"
#include "library/file_system.h"
#include "shell/error_message.h"
#include "shell/frm_main.h"
#include "ui/frm_file_list.h"
#include "ui/song_list_model.h"

namespace melvo {
namespace {

// The dialog hides the pattern in the last parentheses and shows the rest;
// "*" also lists files without a dot in their name.
const QString kAllFilesFilter = QStringLiteral("All Files (*.*) (*)");

// Every row, checked or not, in artist order; the list keeps its own order.
std::vector<SongListHtmlRow> rowsInArtistOrder(SongListModel& list) {
  const int ownSortColumn = list.sortColumn();
  list.setSortColumn(SongListModel::Artist);
  std::vector<SongListHtmlRow> rows;
  rows.reserve(static_cast<std::size_t>(list.rowCount()));
  for (int row = 0; row < list.rowCount(); ++row) {
    const auto& values = list.rowAt(row).values;
    rows.push_back({values[SongListModel::Artist], values[SongListModel::Title], values[SongListModel::Genre],
                    values[SongListModel::Edition]});
  }
  list.setSortColumn(ownSortColumn);
  return rows;
}

}  // namespace

void ExportSongListToHtml(frmMain& frame) {
  const std::vector<SongListHtmlRow> rows = rowsInArtistOrder(frame.fileList()->model());
  const QString chosen =
      frame.services().saveFileName(&frame, QStringLiteral("Save As..."), QStringLiteral("MySongList.html"), kAllFilesFilter);
  if (chosen.isEmpty()) return;
  try {
    fileSystem().WriteWholeFile(QFile::encodeName(chosen).toStdString(), BuildSongListHtml(rows));
  } catch (const std::exception& e) {
    showError(&frame, QObject::tr("Cannot export the song list to %1.").arg(chosen), e);
  }
}

}  // namespace melvo
