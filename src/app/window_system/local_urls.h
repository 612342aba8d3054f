#pragma once

#include <QUrl>
#include <optional>
#include <string>

class QMimeData;

namespace melvo {

// A local file's URL that carries the exact bytes of its path (from the
// core), percent-encoded: a name that is not UTF-8 survives, as it does not
// through a QString path.
QUrl urlFromCore(const std::string& path);

// The exact bytes of the path a local file URL names; nothing for any other
// URL.
std::optional<std::string> pathFromUrl(const QUrl& url);

// A path for the clipboard: its text as the list shows it, and its URL with
// the exact bytes for programs that take files.
QMimeData* pathMimeData(const std::string& path);

}  // namespace melvo
