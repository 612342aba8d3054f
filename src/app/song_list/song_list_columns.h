#pragma once

#include <QObject>
#include <array>
#include <vector>

#include "app/song_list/song_list_model.h"

class QHeaderView;
class QMenu;
class QTimer;

namespace melvo {

class SettingsStore;

// The song list's columns: which are shown (the six of the song list
// unless the user chose others on the header's menu), in which order and
// how wide. They are kept in the settings file's [Columns] section, a key
// per column ("songYear=7,1440,1": place, width in twips, shown).
class SongListColumns : public QObject {
  Q_OBJECT

 public:
  SongListColumns(QHeaderView& header, SongListModel& model, SettingsStore& settings, QObject* parent);

  // Shows the columns as the settings file keeps them.
  void restore();
  // The header's menu: a check box for each column but FileName.
  QMenu* menu() const { return m_menu; }
  // The shown columns in the order the list shows them.
  std::vector<int> shownColumns() const;

 private:
  void show(int column, bool shown);
  void saveSoon();
  void save();

  QHeaderView& m_header;
  SongListModel& m_model;
  SettingsStore& m_settings;
  QMenu* m_menu = nullptr;
  QTimer* m_saving = nullptr;
  std::array<float, SongRow::kColumns> m_widthTwips{};
  bool m_restoring = false;
};

}  // namespace melvo
