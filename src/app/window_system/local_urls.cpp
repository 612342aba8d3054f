/*
 * Converts between the core's byte paths and local file URLs, percent-encoding every byte except
 * '/' so that the exact bytes survive the round trip.
 */
#include "app/window_system/local_urls.h"

#include <QByteArray>
#include <QMimeData>

#include "app/window_system/error_message.h"

namespace melvo {

QUrl urlFromCore(const std::string& path) {
  return QUrl::fromEncoded("file://" + QByteArray::fromStdString(path).toPercentEncoding("/"));
}

std::optional<std::string> pathFromUrl(const QUrl& url) {
  if (!url.isLocalFile()) return std::nullopt;
  // The fully encoded path is plain ASCII, so toLatin1 loses nothing, and percent-decoding then
  // restores each raw byte.
  return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

QMimeData* pathMimeData(const std::string& path) {
  auto* data = new QMimeData;
  data->setText(fromCore(path));
  data->setUrls({urlFromCore(path)});
  return data;
}

}  // namespace melvo
