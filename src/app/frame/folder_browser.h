#pragma once

#include <QString>

class QWidget;

namespace melvo {

// Lets the user pick a folder (folders only, the prompt shown, modal to the
// owner), starting in startFolder when one is given. Returns its path
// without a trailing separator (the root stays "/"), or "" when cancelled.
QString SelectFolder(QWidget* owner, const QString& prompt, const QString& startFolder = QString());

}  // namespace melvo
