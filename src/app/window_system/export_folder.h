#pragma once

#include <QString>

namespace melvo {

class SettingsStore;

// Where an export's Save As dialog starts: the folder of the last export,
// else the song folder, else the home folder.
QString exportStartFolder(SettingsStore& settings);

// Keeps the folder of the file an export was written to for the next one.
void rememberExportFolder(SettingsStore& settings, const QString& chosenFile);

}  // namespace melvo
