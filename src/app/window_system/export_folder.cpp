/*
 * Picks the Save As start folder from the settings' Folders section and stores the last export's
 * folder there.
 */
#include "app/window_system/export_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <string>

#include "app/window_system/error_message.h"
#include "core/files/file_system.h"
#include "core/settings/ini_text.h"
#include "core/settings/settings_store.h"

namespace melvo {
namespace {

constexpr const char* kFoldersSection = "Folders";

}  // namespace

QString exportStartFolder(SettingsStore& settings) {
  for (const char* key : {"LastExportFolder", "LastSongFolder"}) {
    const std::string folder = settings.read(kFoldersSection, key);
    // A remembered folder that no longer exists is skipped, falling to the next key or the home
    // folder.
    if (!folder.empty() && fileSystem().FolderExists(folder)) return pathFromCore(folder);
  }
  return QDir::homePath();
}

void rememberExportFolder(SettingsStore& settings, const QString& chosenFile) {
  std::string folder = QFile::encodeName(QFileInfo(chosenFile).absolutePath()).toStdString();
  // The trailing slash makes an unchanged folder compare equal below, so it is not rewritten.
  if (!folder.ends_with('/')) folder += '/';
  // A name the settings file cannot hold is simply not remembered.
  if (!isStorableIniText(folder) || settings.read(kFoldersSection, "LastExportFolder") == folder) return;
  settings.write(kFoldersSection, "LastExportFolder", folder);
}

}  // namespace melvo
