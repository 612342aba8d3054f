// Upgrade to Format 1.0.0, on the songs of the selected findings.
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QTreeView>
#include <map>

#include "app/check_window/findings_model.h"
#include "app/check_window/frm_library_check.h"

namespace melvo {

std::vector<SongToFix> frmLibraryCheck::selectedUpgrades() const {
  // Keyed by song index, so several selected rows of one song make one upgrade, in list order.
  std::map<std::size_t, SongToFix> bySong;
  for (const QModelIndex& index : m_lvwFindings->selectionModel()->selectedRows()) {
    const FindingRow& selected = m_model->rowAt(index.row());
    SongToFix& song = bySong[selected.song];
    // A song already added skips its further selected rows.
    if (song.upgrade) continue;
    // Unlike fixes, every selected song is upgraded, whatever its findings are.
    song = {selected.song, selected.path, m_stamps[selected.song], {}, std::nullopt, true};
    // A guessed encoding is shown in the preview before it is converted.
    for (const FindingRow* row : m_model->rowsOfSong(selected.song)) {
      if (row->finding.problem == Problem::EncodingLegacy) song.findings.push_back(row->finding);
    }
  }
  std::vector<SongToFix> songs;
  for (auto& [index, song] : bySong) songs.push_back(std::move(song));
  return songs;
}

void frmLibraryCheck::upgradeSelected() {
  // Nothing is upgraded while a check or fix runs.
  if (isChecking() || isFixing()) return;
  std::vector<SongToFix> songs = selectedUpgrades();
  if (songs.empty()) {
    m_lblCheckStatus->setText(tr("Select the findings of the songs to upgrade."));
    return;
  }
  const QString text =
      tr("Upgrade %n song(s) to format 1.0.0? A backup of each is kept beside it.", nullptr,
         static_cast<int>(songs.size())) +
      QStringLiteral("\n\n") +
      tr("- stored as UTF-8 without a byte-order mark, from its one encoding (a guessed one is shown first)\n"
         "- #ENCODING removed\n- #VERSION:1.0.0 as the first line\n- relative timing made absolute\n"
         "- #DUETSINGERP1 and #DUETSINGERP2 named #P1 and #P2\n- #AUDIO added beside #MP3, with its value\n\n"
         "Nothing else changes. A song that cannot be upgraded safely keeps its bytes, and its row says why.");
  auto* question = new QMessageBox(QMessageBox::Question, QStringLiteral("Melvo Studio"), text,
                                   QMessageBox::Yes | QMessageBox::No, window());
  question->setObjectName(QStringLiteral("upgradeSongsQuestion"));
  question->setAttribute(Qt::WA_DeleteOnClose);
  question->setWindowModality(Qt::WindowModal);
  // Upgrades take the same path as fixes: confirmFixes, then fix(), which sees the upgrade flag.
  connect(question, &QMessageBox::finished, this, [this, songs = std::move(songs)](int answer) mutable {
    if (answer == QMessageBox::Yes) confirmFixes(std::move(songs));
  });
  question->open();
}

}  // namespace melvo
