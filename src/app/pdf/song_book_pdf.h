#pragma once

#include <QByteArray>
#include <QDate>
#include <QPageSize>
#include <QString>
#include <vector>

#include "core/export/song_book.h"

namespace melvo {

// The song book as a PDF that a host prints for guests, made with Qt's PDF
// writer: a title page with the list's name, the date and the number of
// songs, then the sections under their letters in two columns, an artist's
// songs below the artist; a page number on every page.
QByteArray SongBookPdf(const QString& listName, const QDate& date, int songCount,
                       const std::vector<SongBookSection>& sections, const QPageSize& pageSize);

// The paper of the user's locale: US Letter where it says so, A4 elsewhere.
QPageSize localePaperSize();

}  // namespace melvo
