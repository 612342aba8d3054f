/*
 * Keeps the song list header's columns, meaning their place, width and visibility, and the list's
 * sort in step with the settings store. The constructor builds the header's menu and connects the
 * header's signals. restore() then reads one "place,width,shown" value per column and the sort,
 * and m_restoring keeps its own changes from being saved. After that, every resize, move, show,
 * hide or sort restarts a single-shot 500 ms timer, whose timeout writes every column and the sort
 * back. Widths are kept in twips in m_widthTwips, so a hidden column still has its width when it
 * is shown again.
 */
#include "app/song_list/song_list_columns.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QStringList>
#include <QTimer>
#include <algorithm>

#include "app/song_list/song_list_model.h"
#include "app/window_system/twips.h"
#include "core/settings/settings_store.h"
#include "core/text/number_text.h"

namespace melvo {
namespace {

constexpr const char* kColumnsSection = "Columns";
constexpr const char* kSortColumnKey = "SortColumn";
constexpr const char* kSortOrderKey = "SortOrder";
constexpr const char* kDescending = "descending";
constexpr float kDefaultWidthTwips = 1440;
// Changes made by dragging come many a second; they are kept once the
// dragging has paused.
constexpr int kSaveDelayMs = 500;

std::string keyOf(const SongListModel& model, int column) {
  // A column's settings key is the text of the model's UserRole header data.
  return model.headerData(column, Qt::Horizontal, Qt::UserRole).toString().toStdString();
}

// Wide enough for a whole modification time ("2026-12-10 08:30").
float defaultWidthTwips(const QHeaderView& header, int column) {
  // Only the Modified column is measured. Every other column starts at 1440 twips, and Modified
  // never starts narrower than that.
  if (column != SongListModel::Modified) return kDefaultWidthTwips;
  // The list widget's font is used when the header has a parent widget, since the cells are drawn
  // in it; otherwise the header's own font is used.
  const QFontMetrics metrics(header.parentWidget() ? header.parentWidget()->font() : header.font());
  constexpr int kCellMargins = 16;
  return std::max(kDefaultWidthTwips,
                  toTwips(metrics.horizontalAdvance(QStringLiteral("0000-00-00 00:00")) + kCellMargins));
}

}  // namespace

SongListColumns::SongListColumns(QHeaderView& header, SongListModel& model, SettingsStore& settings, QObject* parent)
    : QObject(parent), m_header(header), m_model(model), m_settings(settings) {
  m_header.setSectionsMovable(true);
  m_header.setContextMenuPolicy(Qt::CustomContextMenu);
  m_menu = new QMenu(tr("Columns"), header.parentWidget());
  m_menu->setObjectName(QStringLiteral("mnuColumns"));
  // m_menuColumn is the section the menu was opened on, and it is -1 when the menu opened outside
  // any section. In that case both sort items are disabled and sortBy returns at once.
  m_sortAscending = m_menu->addAction(tr("Sort Ascending"), this, [this] { sortBy(m_menuColumn, Qt::AscendingOrder); });
  m_sortAscending->setObjectName(QStringLiteral("mnuSortAscending"));
  m_sortDescending =
      m_menu->addAction(tr("Sort Descending"), this, [this] { sortBy(m_menuColumn, Qt::DescendingOrder); });
  m_sortDescending->setObjectName(QStringLiteral("mnuSortDescending"));
  m_menu->addSeparator();
  // The loop starts at Path, so columns numbered below it get no check box and cannot be hidden
  // from this menu.
  for (int column = SongListModel::Path; column < SongRow::kColumns; ++column) {
    QAction* item = m_menu->addAction(model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    item->setCheckable(true);
    item->setData(column);
    // show() sets a check box only when it differs, so the toggled signal this causes calls show()
    // once more, and that second call stops.
    connect(item, &QAction::toggled, this, [this, column](bool shown) { show(column, shown); });
  }
  connect(&m_header, &QHeaderView::customContextMenuRequested, this, [this](const QPoint& at) {
    // logicalIndexAt gives -1 when the point is past the last section.
    m_menuColumn = m_header.logicalIndexAt(at);
    m_sortAscending->setEnabled(m_menuColumn >= 0);
    m_sortDescending->setEnabled(m_menuColumn >= 0);
    m_menu->popup(m_header.mapToGlobal(at));
  });
  // A click sorts ascending; clicking the same column again changes nothing.
  connect(&m_header, &QHeaderView::sectionClicked, this, [this](int column) { sortBy(column, Qt::AscendingOrder); });
  m_header.setSortIndicatorShown(true);
  m_header.setSortIndicator(m_model.sortColumn(), m_model.sortOrder());
  m_saving = new QTimer(this);
  // Being single-shot, each start() restarts the wait, so save runs once, 500 ms after the last
  // change of a burst.
  m_saving->setSingleShot(true);
  m_saving->setInterval(kSaveDelayMs);
  connect(m_saving, &QTimer::timeout, this, &SongListColumns::save);
  // A hidden column's width is kept for when it is shown again.
  connect(&m_header, &QHeaderView::sectionResized, this, [this](int column, int, int width) {
    // A hidden section reports a width of 0, which is not stored. A save is still scheduled.
    if (width > 0) m_widthTwips[column] = toTwips(width);
    saveSoon();
  });
  connect(&m_header, &QHeaderView::sectionMoved, this, &SongListColumns::saveSoon);
}

void SongListColumns::restore() {
  // While the flag is set, the resizes, moves, visibility changes and sort below schedule no save.
  m_restoring = true;
  std::vector<std::pair<int, int>> places;  // place, column
  for (int column = 0; column < SongRow::kColumns; ++column) {
    const QStringList kept =
        QString::fromStdString(m_settings.read(kColumnsSection, keyOf(m_model, column))).split(QLatin1Char(','));
    // A kept value must have exactly three comma-separated parts. For example, "7,1440,1" gives
    // place 7, 1440 twips and shown. "7,1440" is incomplete, so the column takes the default
    // width, its shownAtFirst visibility and no place.
    const bool complete = kept.size() == 3;
    bool placed = false, sized = false;
    const int place = complete ? kept[0].toInt(&placed) : -1;
    const float width = complete ? kept[1].toFloat(&sized) : 0;
    const bool shown = complete ? kept[2] == QLatin1String("1") : songField(column).shownAtFirst;
    // A width that no screen shows is not kept.
    m_widthTwips[column] =
        sized && width >= 0 && width <= toTwips(1 << 14) ? width : defaultWidthTwips(m_header, column);
    m_header.resizeSection(column, toPixels(m_widthTwips[column]));
    // FileName is always shown, whatever the settings say.
    show(column, shown || column == SongListModel::FileName);
    // Places that did not parse or fall outside the column range are dropped, and such a column
    // stays where the header has it.
    if (placed && place >= 0 && place < SongRow::kColumns) places.emplace_back(place, column);
  }
  // The moves are applied in order of the kept place, lowest first.
  std::sort(places.begin(), places.end());
  for (const auto& [place, column] : places) m_header.moveSection(m_header.visualIndex(column), place);
  restoreSort();
  m_restoring = false;
}

// The sort the list had when it was last closed; FileName ascending at first.
void SongListColumns::restoreSort() {
  const std::string kept = m_settings.read(kColumnsSection, kSortColumnKey);
  // An unknown or empty kept key falls back to FileName. The order is descending only when the
  // kept text is exactly "descending".
  int sortColumn = SongListModel::FileName;
  for (int column = 0; column < SongRow::kColumns; ++column) {
    if (keyOf(m_model, column) == kept) sortColumn = column;
  }
  const bool descending = m_settings.read(kColumnsSection, kSortOrderKey) == kDescending;
  sortBy(sortColumn, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void SongListColumns::sortBy(int column, Qt::SortOrder order) {
  if (column < 0) return;
  // setSort does nothing when the column and order are already the list's, and then the indicator
  // is just set again.
  m_model.setSort(column, order);
  m_header.setSortIndicator(m_model.sortColumn(), m_model.sortOrder());
  saveSoon();
}

void SongListColumns::show(int column, bool shown) {
  m_header.setSectionHidden(column, !shown);
  m_model.setColumnShown(column, shown);
  for (QAction* item : m_menu->actions()) {
    // This keeps the menu's check box in step when visibility changes from restore() rather than
    // from the menu.
    if (item->data().toInt() == column && item->isChecked() != shown) item->setChecked(shown);
  }
  saveSoon();
}

std::vector<int> SongListColumns::shownColumns() const {
  std::vector<int> columns;
  // Walking the visual places, and mapping each to its column, gives the columns in the order they
  // appear on screen.
  for (int place = 0; place < m_header.count(); ++place) {
    const int column = m_header.logicalIndex(place);
    if (!m_header.isSectionHidden(column)) columns.push_back(column);
  }
  return columns;
}

void SongListColumns::saveSoon() {
  if (!m_restoring) m_saving->start();
}

void SongListColumns::save() {
  for (int column = 0; column < SongRow::kColumns; ++column) {
    // Each column is written as visual place, remembered width in twips and 1 or 0 for shown. A
    // column at place 7 that is 1440 twips wide and shown gives "7,1440,1"; a hidden column keeps
    // its last width.
    const std::string value = std::to_string(m_header.visualIndex(column)) + "," + formatSingle(m_widthTwips[column]) +
                              "," + (m_header.isSectionHidden(column) ? "0" : "1");
    m_settings.write(kColumnsSection, keyOf(m_model, column), value);
  }
  // The sort column is written as its settings key, which restoreSort matches back against each
  // column's key.
  m_settings.write(kColumnsSection, kSortColumnKey, keyOf(m_model, m_model.sortColumn()));
  m_settings.write(kColumnsSection, kSortOrderKey,
                   m_model.sortOrder() == Qt::DescendingOrder ? kDescending : "ascending");
}

}  // namespace melvo
