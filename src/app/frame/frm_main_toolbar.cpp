// The frame's toolbar and the filter field beside its buttons.
#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QStringList>
#include <QToolBar>

#include "app/frame/frm_main.h"
#include "app/song_list/frm_file_list.h"
#include "app/window_system/twips.h"
#include "core/song/song_fields.h"

namespace melvo {
namespace {

struct ToolbarButton {
  const char* key;
  const char* toolTip;
  const char* image;
  QKeyCombination shortcut;
};

constexpr ToolbarButton kToolbarButtons[] = {
    {"ShowSongFileList", QT_TRANSLATE_NOOP("melvo::frmMain", "Show / Hide Song File List"), ":/icons/song_list.png",
     Qt::CTRL | Qt::Key_L},
    {"ShowBPMCalc", QT_TRANSLATE_NOOP("melvo::frmMain", "Show BPM Calculator"), ":/icons/bpm_calc.png",
     Qt::CTRL | Qt::Key_B},
    {"ExportSongList", QT_TRANSLATE_NOOP("melvo::frmMain", "Export Song List"), ":/icons/export.png",
     Qt::CTRL | Qt::Key_E},
};

// Lets the toolbar's keys reach their buttons while the focus is in a text
// field, which would take some of them (Ctrl+E, Ctrl+B) as its own editing
// keys.
class ToolbarKeysFirst : public QObject {
 public:
  ToolbarKeysFirst(const QToolBar& toolbar, QObject* parent) : QObject(parent), m_toolbar(toolbar) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ShortcutOverride) return QObject::eventFilter(watched, event);
    const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
    for (const QAction* button : m_toolbar.actions()) {
      if (!button->shortcut().isEmpty() && button->shortcut() == pressed) {
        event->ignore();
        return true;
      }
    }
    return false;
  }

 private:
  const QToolBar& m_toolbar;
};

QString kFilterHelp() {
  QStringList fields;
  for (int field = 0; field < kQueryFields; ++field) fields << QLatin1String(songField(field).queryName);
  return frmMain::tr(
             "Filter songs: words, \"a phrase\", field:value (%1), year:1980..1989, bpm:<100, -word to leave out "
             "(Ctrl+F)")
      .arg(fields.join(QStringLiteral(", ")));
}

}  // namespace

void frmMain::createToolbar() {
  m_picture1 = new QToolBar(this);
  m_picture1->setObjectName(QStringLiteral("Picture1"));
  m_picture1->setMovable(false);
  m_picture1->setFloatable(false);
  m_picture1->toggleViewAction()->setVisible(false);
  m_picture1->setMinimumHeight(toPixels(615));
  addToolBar(Qt::TopToolBarArea, m_picture1);

  m_theToolbar = new QToolBar(m_picture1);
  m_theToolbar->setObjectName(QStringLiteral("theToolbar"));
  m_theToolbar->setIconSize(QSize(32, 32));
  // It spans the strip; its width must never hold the frame wider.
  m_theToolbar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  for (const ToolbarButton& entry : kToolbarButtons) {
    const QString toolTip = tr(entry.toolTip);
    QAction* button = m_theToolbar->addAction(QIcon(QString::fromLatin1(entry.image)), toolTip);
    button->setObjectName(QString::fromLatin1(entry.key));
    button->setData(QString::fromLatin1(entry.key));
    button->setToolTip(toolTip);
    // The keys work whichever child is active; the button's tip names them.
    button->setShortcut(entry.shortcut);
    const QString keys = button->shortcut().toString(QKeySequence::NativeText);
    m_theToolbar->widgetForAction(button)->setToolTip(tr("%1 (%2)").arg(toolTip, keys));
  }
  connect(m_theToolbar, &QToolBar::actionTriggered, this, &frmMain::onToolbarClick);
  createFilterField();
  m_picture1->addWidget(m_theToolbar);
}

// The filter field, beside the buttons: Ctrl+F anywhere in the frame goes to
// it, Esc in it clears it.
void frmMain::createFilterField() {
  m_theToolbar->addSeparator();
  m_txtFilter = new QLineEdit(m_theToolbar);
  m_txtFilter->setObjectName(QStringLiteral("txtFilter"));
  m_txtFilter->setAccessibleName(tr("Filter songs"));
  m_txtFilter->setPlaceholderText(tr("Filter songs"));
  m_txtFilter->setClearButtonEnabled(true);
  m_txtFilter->setMaximumWidth(toPixels(3600));
  m_theToolbar->addWidget(m_txtFilter);
  m_txtFilter->setToolTip(kFilterHelp());
  m_txtFilter->installEventFilter(new ToolbarKeysFirst(*m_theToolbar, m_txtFilter));
  connect(m_txtFilter, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (m_fileList) showFilterError(m_fileList->setFilter(text));
  });
  auto* clear = new QShortcut(Qt::Key_Escape, m_txtFilter, m_txtFilter, &QLineEdit::clear, Qt::WidgetShortcut);
  clear->setObjectName(QStringLiteral("clearFilter"));
  // Down or Enter goes on to the rows the filter shows.
  const auto toTheRows = [this] {
    if (m_fileList) m_fileList->selectFirstShownRow();
  };
  new QShortcut(Qt::Key_Down, m_txtFilter, m_txtFilter, toTheRows, Qt::WidgetShortcut);
  connect(m_txtFilter, &QLineEdit::returnPressed, this, toTheRows);
  auto* find = new QAction(tr("Filter Songs"), this);
  find->setObjectName(QStringLiteral("mnuFindSong"));
  find->setShortcut(QKeySequence::Find);
  connect(find, &QAction::triggered, this, [this] {
    m_txtFilter->setFocus(Qt::ShortcutFocusReason);
    m_txtFilter->selectAll();
  });
  addAction(find);
}

// A query that matches nothing says why in the field's tool tip, until it
// is sound again.
void frmMain::showFilterError(const std::optional<QString>& error) {
  m_txtFilter->setToolTip(error ? *error : kFilterHelp());
}

}  // namespace melvo
