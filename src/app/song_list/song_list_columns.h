#pragma once

#include <QObject>
#include <array>
#include <vector>

#include "app/song_list/song_list_model.h"

class QAction;
class QHeaderView;
class QMenu;
class QTimer;

namespace melvo {

class SettingsStore;

// The song list's columns: which are shown (the six of the song list
// unless the user chose others on the header's menu), in which order, how
// wide, and which one the list is sorted by. They are kept in the settings
// file's [Columns] section, a key per column ("songYear=7,1440,1": place,
// width in twips, shown) and the sort ("SortColumn=songYear",
// "SortOrder=descending").
class SongListColumns : public QObject {
  Q_OBJECT

 public:
  SongListColumns(QHeaderView& header, SongListModel& model, SettingsStore& settings, QObject* parent);

  // Shows and sorts the columns as the settings file keeps them.
  void restore();
  // The header's menu: Sort Ascending and Sort Descending for the column
  // under the pointer, then a check box for each column but FileName.
  QMenu* menu() const { return m_menu; }
  // The shown columns in the order the list shows them.
  std::vector<int> shownColumns() const;

 private:
  void show(int column, bool shown);
  void restoreSort();
  void sortBy(int column, Qt::SortOrder order);
  void saveSoon();
  void save();

  QHeaderView& m_header;
  SongListModel& m_model;
  SettingsStore& m_settings;
  QMenu* m_menu = nullptr;
  QAction* m_sortAscending = nullptr;
  QAction* m_sortDescending = nullptr;
  int m_menuColumn = -1;  // the column the menu was opened on
  QTimer* m_saving = nullptr;
  std::array<float, SongRow::kColumns> m_widthTwips{};
  bool m_restoring = false;
};

}  // namespace melvo
