#include "app/song_list/song_list_columns.h"

#include <QHeaderView>
#include <QMenu>
#include <QStringList>
#include <QTimer>

#include "app/song_list/song_list_model.h"
#include "app/window_system/twips.h"
#include "core/settings/settings_store.h"
#include "core/text/number_text.h"

namespace melvo {
namespace {

constexpr const char* kColumnsSection = "Columns";
constexpr float kDefaultWidthTwips = 1440;
// Changes made by dragging come many a second; they are kept once the
// dragging has paused.
constexpr int kSaveDelayMs = 500;

std::string keyOf(const SongListModel& model, int column) {
  return model.headerData(column, Qt::Horizontal, Qt::UserRole).toString().toStdString();
}

}  // namespace

SongListColumns::SongListColumns(QHeaderView& header, SongListModel& model, SettingsStore& settings, QObject* parent)
    : QObject(parent), m_header(header), m_model(model), m_settings(settings) {
  m_header.setSectionsMovable(true);
  m_header.setContextMenuPolicy(Qt::CustomContextMenu);
  m_menu = new QMenu(QStringLiteral("Columns"), header.parentWidget());
  m_menu->setObjectName(QStringLiteral("mnuColumns"));
  for (int column = SongListModel::Path; column < SongRow::kColumns; ++column) {
    QAction* item = m_menu->addAction(model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    item->setCheckable(true);
    item->setData(column);
    connect(item, &QAction::toggled, this, [this, column](bool shown) { show(column, shown); });
  }
  connect(&m_header, &QHeaderView::customContextMenuRequested, this,
          [this](const QPoint& at) { m_menu->popup(m_header.mapToGlobal(at)); });
  m_saving = new QTimer(this);
  m_saving->setSingleShot(true);
  m_saving->setInterval(kSaveDelayMs);
  connect(m_saving, &QTimer::timeout, this, &SongListColumns::save);
  // A hidden column's width is kept for when it is shown again.
  connect(&m_header, &QHeaderView::sectionResized, this, [this](int column, int, int width) {
    if (width > 0) m_widthTwips[column] = toTwips(width);
    saveSoon();
  });
  connect(&m_header, &QHeaderView::sectionMoved, this, &SongListColumns::saveSoon);
}

void SongListColumns::restore() {
  m_restoring = true;
  std::vector<std::pair<int, int>> places;  // place, column
  for (int column = 0; column < SongRow::kColumns; ++column) {
    const QStringList kept =
        QString::fromStdString(m_settings.read(kColumnsSection, keyOf(m_model, column))).split(QLatin1Char(','));
    const bool complete = kept.size() == 3;
    bool placed = false, sized = false;
    const int place = complete ? kept[0].toInt(&placed) : -1;
    const float width = complete ? kept[1].toFloat(&sized) : 0;
    const bool shown = complete ? kept[2] == QLatin1String("1") : songField(column).shownAtFirst;
    // A width that no screen shows is not kept.
    m_widthTwips[column] = sized && width >= 0 && width <= toTwips(1 << 14) ? width : kDefaultWidthTwips;
    m_header.resizeSection(column, toPixels(m_widthTwips[column]));
    show(column, shown || column == SongListModel::FileName);
    if (placed && place >= 0 && place < SongRow::kColumns) places.emplace_back(place, column);
  }
  std::sort(places.begin(), places.end());
  for (const auto& [place, column] : places) m_header.moveSection(m_header.visualIndex(column), place);
  m_restoring = false;
}

void SongListColumns::show(int column, bool shown) {
  m_header.setSectionHidden(column, !shown);
  m_model.setColumnShown(column, shown);
  for (QAction* item : m_menu->actions()) {
    if (item->data().toInt() == column && item->isChecked() != shown) item->setChecked(shown);
  }
  saveSoon();
}

std::vector<int> SongListColumns::shownColumns() const {
  std::vector<int> columns;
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
    const std::string value = std::to_string(m_header.visualIndex(column)) + "," + formatSingle(m_widthTwips[column]) +
                              "," + (m_header.isSectionHidden(column) ? "0" : "1");
    m_settings.write(kColumnsSection, keyOf(m_model, column), value);
  }
}

}  // namespace melvo
