/*
 * Runs a library check on a background job, feeding each batch of checked songs into a
 * FindingsModel and refreshing the kind box and status line, then lets the user fix or upgrade the
 * songs behind the selected findings on a second job. check() resets the model, the per-song
 * stamps and the counts before starting m_check; its batches go to listChecked and its end
 * delivers duplicates to endCheck. Fixes flow from fixSelected or upgradeSelected through a
 * question box to confirmFixes, an optional encoding preview, and fix(), whose worker fixes each
 * song, checks it again and finds duplicates anew. showFixed applies each fixed song to the model
 * and to m_stamps, so a later fix of that song uses the stamp of its rewritten file. One shared
 * atomic stop flag is read by both workers between songs.
 */
#include "app/check_window/frm_library_check.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <map>
#include <system_error>

#include "app/check_window/dlg_encoding_preview.h"
#include "app/check_window/findings_model.h"
#include "app/window_system/core_text.h"
#include "app/window_system/error_message.h"
#include "app/window_system/keyboard_menu.h"
#include "app/window_system/platform_services.h"
#include "app/window_system/twips.h"
#include "core/check/detail_text.h"
#include "core/check/findings_csv.h"
#include "core/check/format_upgrade.h"
#include "core/check/indexed_check.h"
#include "core/files/file_system.h"
#include "core/files/path_text.h"
#include "core/song/song_text_file.h"

namespace melvo {
namespace {

// The table takes a few thousand songs' findings in a few milliseconds;
// the job makes batches smaller when it takes longer.
constexpr std::size_t kSongsPerBatch = 2048;
// The fix job's batch size, as kSongsPerBatch is the check job's; showFixed refreshes the box and
// status once per batch.
constexpr std::size_t kFixesPerBatch = 64;
// listChecked refreshes the status at most once per this many milliseconds.
constexpr qint64 kStatusInterval = 100;  // milliseconds
// load() never makes the window narrower than this, even when the frame leaves less room beside
// the song list.
constexpr float kLeastWidthTwips = 6000;

}  // namespace

// localTime starts as the real clock; each job's callbacks run this window's methods for each
// batch and at the end of the job.
frmLibraryCheck::frmLibraryCheck(ChildHost& host)
    : MdiChild(host),
      localTime(localTimeNow),
      m_check(
          kSongsPerBatch, [this](std::vector<CheckedSong>& batch) { listChecked(batch); },
          [this](Duplicates& duplicates) { endCheck(duplicates); }),
      m_fix(
          kFixesPerBatch, [this](std::vector<FixedSong>& batch) { showFixed(batch); },
          [this](Duplicates& duplicates) {
            // The fix's outcome replaces all duplicates, because the worker recomputes them over
            // every song's name after renames.
            m_model->setDuplicates(std::move(duplicates));
            // This text stays in front of the counts until the next check() clears it.
            m_fixOutcome = tr("Fixed %1 songs; %2 could not be fixed").arg(m_fixed).arg(m_notFixed);
            showStatus();
          }),
      m_export([this](QString& failure) { exportEnded(failure); }) {
  setObjectName(QStringLiteral("frmLibraryCheck"));
  setWindowTitle(tr("Library Check"));
  createControls();
  createMenus();
}

void frmLibraryCheck::createControls() {
  auto* client = new QWidget(this);
  m_cboProblemKind = new QComboBox(client);
  m_cboProblemKind->setObjectName(QStringLiteral("cboProblemKind"));
  m_cboProblemKind->setAccessibleName(tr("Kind of problem"));
  m_cboProblemKind->addItem(QString());
  // Item 0 carries no data, so its invalid QVariant means all problems; item k+1 carries kind k.
  // showKinds fills in every item's text.
  for (int kind = 0; kind < kProblemKinds; ++kind) m_cboProblemKind->addItem(QString(), kind);
  connect(m_cboProblemKind, &QComboBox::currentIndexChanged, this, [this](int index) {
    const QVariant kind = m_cboProblemKind->itemData(index);
    // For example, index 3 holds data 2 and shows only Problem 2, while index 0 gives nullopt and
    // shows every row.
    m_model->showOnly(kind.isValid() ? std::optional(static_cast<Problem>(kind.toInt())) : std::nullopt);
  });

  m_model = new FindingsModel(this);
  m_lvwFindings = new QTreeView(client);
  m_lvwFindings->setObjectName(QStringLiteral("lvwFindings"));
  m_lvwFindings->setAccessibleName(tr("Findings"));
  m_lvwFindings->setModel(m_model);
  m_lvwFindings->setRootIsDecorated(false);
  m_lvwFindings->setUniformRowHeights(true);
  m_lvwFindings->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_lvwFindings->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_lvwFindings->setAllColumnsShowFocus(true);
  m_lvwFindings->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Starting widths for the four columns of FindingsModel::Column, 2000 twips each, before the
  // problem column is widened below.
  for (int column = 0; column < 4; ++column) m_lvwFindings->header()->resizeSection(column, toPixels(2000));
  // The problem's sentence is never cut: its column fits the longest.
  int sentenceWidth = 0;
  for (int kind = 0; kind < kProblemKinds; ++kind) {
    const QString sentence = coreText(kProblemTextContext, problemSentence(static_cast<Problem>(kind)));
    sentenceWidth = std::max(sentenceWidth, m_lvwFindings->fontMetrics().horizontalAdvance(sentence));
  }
  // The widest sentence plus three average characters of padding.
  m_lvwFindings->header()->resizeSection(FindingsModel::ProblemColumn,
                                         sentenceWidth + 3 * m_lvwFindings->fontMetrics().averageCharWidth());
  // The filter lets eventFilter take Return, Enter and the menu key before the tree view sees
  // them.
  m_lvwFindings->installEventFilter(this);
  // The right button gives the Findings menu for the rows selected.
  m_lvwFindings->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_lvwFindings, &QTreeView::customContextMenuRequested, this,
          [this](const QPoint& at) { m_mnuFindings->popup(m_lvwFindings->viewport()->mapToGlobal(at)); });
  // A double click opens the song of the current row, as Return does.
  connect(m_lvwFindings, &QTreeView::doubleClicked, this, &frmLibraryCheck::openCurrentSong);

  m_lblCheckStatus = new QLabel(client);
  m_lblCheckStatus->setObjectName(QStringLiteral("lblCheckStatus"));
  m_prgWork = new QProgressBar(client);
  m_prgWork->setObjectName(QStringLiteral("prgCheck"));
  m_prgWork->setAccessibleName(tr("Progress"));
  // The bar and Stop stay hidden until showStatus sees a running job.
  m_prgWork->setVisible(false);
  m_btnStop = new QToolButton(client);
  m_btnStop->setObjectName(QStringLiteral("btnStopCheck"));
  m_btnStop->setText(tr("Stop"));
  m_btnStop->setAccessibleName(tr("Stop"));
  m_btnStop->setVisible(false);
  connect(m_btnStop, &QToolButton::clicked, this, &frmLibraryCheck::stop);
  setWidget(client);
  // Fills the kind box's texts, all counts zero at this point.
  showKinds();
}

void frmLibraryCheck::createMenus() {
  m_mnuFile = new QMenu(tr("&File"), this);
  m_mnuFile->setObjectName(QStringLiteral("mnuFile"));
  m_mnuFile->addAction(tr("Export Findings..."), this, &frmLibraryCheck::exportFindings)
      ->setObjectName(QStringLiteral("mnuExportFindings"));
  m_mnuFile->addSeparator();
  m_mnuFile->addAction(tr("E&xit"), this, &MdiChild::exitRequested)->setObjectName(QStringLiteral("mnuExit"));
  m_mnuFindings = new QMenu(tr("F&indings"), this);
  m_mnuFindings->setObjectName(QStringLiteral("mnuFindings"));
  m_mnuFindings->addAction(tr("Fix Selected"), this, &frmLibraryCheck::fixSelected)
      ->setObjectName(QStringLiteral("mnuFixSelected"));
  m_mnuFindings->addAction(tr("Upgrade to Format 1.0.0"), this, &frmLibraryCheck::upgradeSelected)
      ->setObjectName(QStringLiteral("mnuUpgradeFormat"));
  // Check Again only emits checkAgainRequested; the host chooses the songs and calls check().
  QAction* again = m_mnuFindings->addAction(tr("Check Again"), this, &frmLibraryCheck::checkAgainRequested);
  again->setObjectName(QStringLiteral("mnuCheckAgain"));
  again->setShortcut(Qt::Key_F5);
  // With this context and the action added to the window itself, F5 works wherever focus lies
  // inside this window, not only while the menu is open.
  again->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(again);
  // Escape stops the running work; it has no menu item.
  auto* stopKey = new QAction(tr("Stop"), this);
  stopKey->setShortcut(Qt::Key_Escape);
  stopKey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(stopKey, &QAction::triggered, this, &frmLibraryCheck::stop);
  addAction(stopKey);
}

QList<QAction*> frmLibraryCheck::childMenus() const { return {m_mnuFile->menuAction(), m_mnuFindings->menuAction()}; }

// Beside the song list, as wide as the frame leaves room for, and as tall.
void frmLibraryCheck::load() {
  // The client size comes first so heightTwips has a value; the width is taken after placement, as
  // it depends on leftTwips. Example: a frame 15000 twips wide with left 4000 gives 11000; with
  // left 12000 it gives 3000, raised to 6000.
  setClientSizeTwips(7200, 4000);
  placeBesideSongList();
  setTopTwips(0);
  setWidthTwips(std::max(kLeastWidthTwips, host().clientWidthTwips() - leftTwips()));
  // The height is at least the frame's client height.
  setHeightTwips(std::max(heightTwips(), host().clientHeightTwips()));
}

void frmLibraryCheck::resizeEvent(QResizeEvent* event) {
  MdiChild::resizeEvent(event);
  // A 120-twip margin is kept on the right, clamped so a tiny window doesn't get a negative width.
  const float width = std::max(0.0f, widthTwips() - 120);
  const float height = heightTwips();
  setGeometryTwips(*m_cboProblemKind, 0, 0, std::min(width, 4500.0f), 315);
  setGeometryTwips(*m_lvwFindings, 0, 345, width, height - 1100);
  // The status row sits 730 twips above the bottom. Example: width 9000 puts the label at 0 to
  // 5700, the bar at 5760 to 8160 and Stop at 8220 to 9000.
  setGeometryTwips(*m_lblCheckStatus, 0, height - 730, width - 3300, 285);
  setGeometryTwips(*m_prgWork, width - 3240, height - 730, 2400, 285);
  setGeometryTwips(*m_btnStop, width - 780, height - 730, 780, 285);
}

void frmLibraryCheck::closeEvent(QCloseEvent* event) {
  // Both jobs are cancelled before the window closes; their workers test sink.cancelled() between
  // songs.
  m_check.cancel();
  m_fix.cancel();
  MdiChild::closeEvent(event);
}

void frmLibraryCheck::check(std::vector<std::string> songs) {
  // A new check cancels any running fix first, then clears every finding and count.
  m_fix.cancel();
  m_model->clear();
  m_toCheck = songs.size();
  // One stamp per song, filled by index as batches arrive.
  m_stamps.assign(songs.size(), {});
  m_checked = 0;
  m_fixOutcome.clear();
  // Invalidated so that the first batch always refreshes the status.
  m_sinceStatus.invalidate();
  // A fresh flag for each check: the worker captures this pointer, so a Stop reaches the run it
  // was pressed for.
  m_stopRequested = std::make_shared<std::atomic<bool>>(false);
  try {
    // The paths are moved into the worker; readAhead and the index path are read here on the UI
    // thread.
    m_check.start([songs = std::move(songs), readAhead = host().readAhead(), index = songIndexPath(),
                   stop = m_stopRequested](auto& sink) {
      return RunIndexedCheck(songs, readAhead, index, [&](CheckedSong&& song) {
        sink.add(std::move(song));
        // The callback's result turns false once the job is cancelled or Stop is pressed.
        return !sink.cancelled() && !*stop;
      });
    });
  } catch (const std::system_error& e) {
    // When the job cannot start, the error is shown and the window is still brought up with its
    // status.
    showError(this, tr("Cannot check the library."), e);
  }
  showInFront();
  showStatus();
}

void frmLibraryCheck::listChecked(std::vector<CheckedSong>& batch) {
  // The batch's songs take indexes m_checked onward; e.g. with m_checked 2048 and a batch of 2048,
  // stamps 2048 to 4095 are set. The stamps and the model both need the old m_checked, so it
  // advances last.
  for (std::size_t i = 0; i < batch.size(); ++i) m_stamps[m_checked + i] = batch[i].stamp;
  m_model->addSongs(batch, m_checked);
  m_checked += batch.size();
  // The counts change with every batch; a few times a second is enough to
  // read them, and each costs the box and the label a new layout.
  if (m_sinceStatus.isValid() && m_sinceStatus.elapsed() < kStatusInterval) return;
  m_sinceStatus.start();
  showStatus();
}

void frmLibraryCheck::endCheck(Duplicates& duplicates) {
  m_model->setDuplicates(std::move(duplicates));
  showStatus();
}

void frmLibraryCheck::stop() {
  *m_stopRequested = true;
  showStatus();
}

// The songs of the selected findings, each with the findings of it that a
// fix mends.
std::vector<SongToFix> frmLibraryCheck::selectedFixes() const {
  // Keyed by song index, so several findings of one song merge into one SongToFix and the songs
  // come out in list order.
  std::map<std::size_t, SongToFix> bySong;
  for (const QModelIndex& index : m_lvwFindings->selectionModel()->selectedRows()) {
    const FindingRow& row = m_model->rowAt(index.row());
    // Findings that can't be fixed are left out; a song with none of its findings fixable is never
    // added.
    if (!row.finding.fixable()) continue;
    SongToFix& song = bySong[row.song];
    song.song = row.song;
    song.path = row.path;
    // The stamp recorded by the check, or by showFixed after an earlier fix.
    song.stamp = m_stamps[row.song];
    song.findings.push_back(row.finding);
  }
  std::vector<SongToFix> songs;
  for (auto& [index, song] : bySong) songs.push_back(std::move(song));
  return songs;
}

void frmLibraryCheck::fixSelected() {
  // Nothing is fixed while a check or fix runs.
  if (isChecking() || isFixing()) return;
  std::vector<SongToFix> songs = selectedFixes();
  if (songs.empty()) {
    m_lblCheckStatus->setText(tr("None of the selected problems can be fixed without losing something."));
    return;
  }
  const auto guessed =
      std::count_if(songs.begin(), songs.end(), [](const SongToFix& song) { return song.guessedEncoding(); });
  QString text = tr("Fix %1 songs? A backup of each is kept beside it.").arg(songs.size());
  if (guessed > 0) {
    text += QLatin1Char(' ') +
            tr("The encoding of %1 of them was guessed: you will see each before it is converted.").arg(guessed);
  }
  auto* question = new QMessageBox(QMessageBox::Question, QStringLiteral("Melvo Studio"), text,
                                   QMessageBox::Yes | QMessageBox::No, window());
  question->setObjectName(QStringLiteral("fixSongsQuestion"));
  // The box deletes itself when closed; open() doesn't block, so the answer arrives through
  // finished.
  question->setAttribute(Qt::WA_DeleteOnClose);
  question->setWindowModality(Qt::WindowModal);
  connect(question, &QMessageBox::finished, this, [this, songs = std::move(songs)](int answer) mutable {
    if (answer == QMessageBox::Yes) confirmFixes(std::move(songs));
  });
  question->open();
}

// Songs whose encoding was guessed are shown before they are converted;
// the others are fixed as they are.
void frmLibraryCheck::confirmFixes(std::vector<SongToFix> songs) {
  std::vector<SongToFix> guessed;
  std::vector<SongToFix> sure;
  // Each song goes to one of the two lists, keeping list order within each.
  for (SongToFix& song : songs) (song.guessedEncoding() ? guessed : sure).push_back(std::move(song));
  if (guessed.empty()) {
    fix(std::move(sure));
    return;
  }
  auto* preview = new dlgEncodingPreview(
      std::move(guessed),
      [this, sure = std::move(sure)](std::vector<SongToFix> converted) mutable {
        // Converted songs join the sure ones and are sorted by index, so the fixes run in list
        // order.
        sure.insert(sure.end(), std::make_move_iterator(converted.begin()), std::make_move_iterator(converted.end()));
        std::sort(sure.begin(), sure.end(), [](const SongToFix& a, const SongToFix& b) { return a.song < b.song; });
        // When no song is left, no fix job starts.
        if (!sure.empty()) fix(std::move(sure));
      },
      window());
  preview->setWindowModality(Qt::WindowModal);
  preview->open();
}

void frmLibraryCheck::fix(std::vector<SongToFix> songs) {
  // m_toFix is the progress maximum; the two counts grow in showFixed.
  m_toFix = static_cast<int>(songs.size());
  m_fixed = 0;
  m_notFixed = 0;
  *m_stopRequested = false;
  // A copy of every song's name; the worker updates fixed songs' names to find duplicates among
  // all songs.
  std::vector<SongName> names = m_model->songNames();
  try {
    m_fix.start([songs = std::move(songs), names = std::move(names), paths = m_model->songPaths(), now = localTime(),
                 stop = m_stopRequested](auto& sink) mutable {
      // One set of listings serves every check in this loop.
      FolderListings listings;
      for (const SongToFix& song : songs) {
        // Stop ends the loop between songs; songs already fixed stay fixed and duplicates are
        // still found.
        if (sink.cancelled() || *stop) break;
        FixedSong fixed{song.song,
                        song.upgrade ? upgradeSong(song.path, song.stamp, now, song.chosen)
                                     : fixSong(song.path, song.stamp, song.findings, now, song.chosen),
                        {},
                        song.upgrade};
        // Only a song whose fix succeeded is checked again; its new name replaces the old one at
        // its index.
        if (fixed.fix.fixed) {
          fixed.checked = checkSong(song.path, listings);
          names[song.song] = fixed.checked.name;
        }
        sink.add(std::move(fixed));
      }
      // The outcome passed to the end callback built in the constructor.
      return findDuplicates(names, paths);
    });
  } catch (const std::system_error& e) {
    showError(this, tr("Cannot fix the songs."), e);
  }
  showStatus();
}

void frmLibraryCheck::showFixed(std::vector<FixedSong>& batch) {
  for (FixedSong& song : batch) {
    // A failed song is counted; an upgrade marks every row of the song with the NotUpgraded text,
    // a fix only its fixable rows.
    if (!song.fix.fixed) {
      ++m_notFixed;
      if (song.upgrade) {
        m_model->tellNotFixed(song.song, detailText(DetailText::NotUpgraded, {song.fix.reason}), true);
      } else {
        m_model->tellNotFixed(song.song, song.fix.reason, false);
      }
      continue;
    }
    ++m_fixed;
    // The rewritten file's stamp, for a later fix of the same song.
    m_stamps[song.song] = song.checked.stamp;
    m_model->replaceSong(song.checked, song.song);
    emit songFixed(song.checked.path);
  }
  showKinds();
  showStatus();
}

void frmLibraryCheck::showKinds() {
  m_cboProblemKind->setItemText(0, tr("All problems (%1)").arg(m_model->findingCount()));
  auto* view = qobject_cast<QListView*>(m_cboProblemKind->view());
  for (int kind = 0; kind < kProblemKinds; ++kind) {
    const auto problem = static_cast<Problem>(kind);
    const int count = m_model->count(problem);
    m_cboProblemKind->setItemText(kind + 1,
                                  tr("%1 (%2)").arg(coreText(kProblemTextContext, problemName(problem))).arg(count));
    // Kinds with no findings are hidden from the popup, except the one currently chosen so the box
    // can still show it; this is skipped when the popup is not a QListView.
    if (view) view->setRowHidden(kind + 1, count == 0 && m_cboProblemKind->currentIndex() != kind + 1);
  }
}

void frmLibraryCheck::showStatus() {
  showKinds();
  // While both could run, the check's progress is the one shown.
  const bool working = isChecking() || isFixing();
  m_prgWork->setVisible(working);
  m_btnStop->setVisible(working);
  if (isChecking()) {
    m_prgWork->setRange(0, static_cast<int>(m_toCheck));
    m_prgWork->setValue(static_cast<int>(m_checked));
    m_prgWork->setFormat(tr("Checking %v of %m"));
  } else if (isFixing()) {
    m_prgWork->setRange(0, m_toFix);
    // Failed songs count as done; e.g. 6 fixed and 1 failed of 10 shows Fixing 7 of 10.
    m_prgWork->setValue(m_fixed + m_notFixed);
    m_prgWork->setFormat(tr("Fixing %v of %m"));
  }
  const QString counts =
      tr("%1 problems in %2 of %3 songs").arg(m_model->findingCount()).arg(m_model->songsWithFindings()).arg(m_checked);
  m_lblCheckStatus->setText(m_fixOutcome.isEmpty() ? counts : m_fixOutcome + QStringLiteral(". ") + counts);
}

bool frmLibraryCheck::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_lvwFindings && event->type() == QEvent::KeyPress) {
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
      openCurrentSong();
      // Returning true keeps the tree view from also handling the key.
      return true;
    }
    if (isMenuKey(key)) {
      m_mnuFindings->popup(keyboardMenuPlace(*m_lvwFindings));
      return true;
    }
  }
  return MdiChild::eventFilter(watched, event);
}

void frmLibraryCheck::openCurrentSong() {
  const QModelIndex current = m_lvwFindings->currentIndex();
  // Nothing opens when the list has no current row.
  if (!current.isValid()) return;
  const std::string& path = m_model->rowAt(current.row()).path;
  // The path is passed as bytes; only the file name is converted for display.
  emit openSongRequested(fromCore(fileNameOf(path)), path);
}

}  // namespace melvo
