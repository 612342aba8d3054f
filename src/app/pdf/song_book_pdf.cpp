/*
 * Renders a song book to PDF bytes in memory. It draws a title page, then each section as headed
 * artist groups with indented titles, two columns per page. BookPainter keeps the cursor (column,
 * y, page) and moves on whenever a line would cross the footer. localePaperSize picks Letter or A4
 * from the C locale.
 */
#include "app/pdf/song_book_pdf.h"

#include <langinfo.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <cstdint>

namespace melvo {
namespace {

constexpr double kMarginMm = 18;
constexpr double kGutterMm = 8;
constexpr double kIndentMm = 4;
constexpr double kFooterMm = 9;

QFont fontOf(double points, bool bold) {
  QFont font;
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

// Lays the book out page by page: a line goes below the one before, in the
// left column, then the right one, then on a new page.
class BookPainter {
 public:
  BookPainter(QPdfWriter& writer) : m_writer(writer), m_painter(&writer) {
    // Device units per millimetre; at the 300 dpi set below, that is about 11.8.
    m_millimetre = writer.resolution() / 25.4;
    // Text must stop at m_bottom, leaving the footer strip for the page number.
    m_bottom = writer.height() - static_cast<int>(kFooterMm * m_millimetre);
    // Two equal columns with the gutter between them; integer division drops an odd unit.
    m_columnWidth = (writer.width() - static_cast<int>(kGutterMm * m_millimetre)) / 2;
  }

  void titlePage(const QString& listName, const QString& date, const QString& count) {
    int y = m_writer.height() / 3;
    const auto centred = [&](const QString& text, const QFont& font, double spaceAfter) {
      m_painter.setFont(font);
      const QFontMetrics metrics(font, &m_writer);
      const QRect line(0, y, m_writer.width(), metrics.height() * 2);
      m_painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
      // y advances by the wrapped text's real height, so a long list name pushes the later lines
      // down.
      y += m_painter.boundingRect(line, Qt::AlignHCenter | Qt::TextWordWrap, text).height() +
           static_cast<int>(spaceAfter * m_millimetre);
    };
    centred(listName, fontOf(26, true), 6);
    centred(QCoreApplication::translate("melvo::SongBookPdf", "Song book"), fontOf(15, false), 14);
    centred(date, fontOf(12, false), 3);
    centred(count, fontOf(12, false), 0);
    // The title page gets number 1; the first section then starts a new page through nextColumn.
    pageNumber();
  }

  void section(const SongBookSection& section) {
    const QFont heading = fontOf(18, true), artist = fontOf(10.5, true), title = fontOf(9.5, false);
    bool firstOfSection = true;
    for (const SongBookArtist& songs : section.artists) {
      // A heading and an artist never stand alone at the foot of a column.
      const int keep = (firstOfSection ? height(heading) : 0) + height(artist) + height(title);
      // Before anything is drawn, m_started is false, so the first artist always opens a new page
      // after the title page.
      if (!m_started || m_y + keep > m_bottom) nextColumn();
      if (firstOfSection) line(QString::fromStdString(section.heading), heading, 0);
      firstOfSection = false;
      const QString name = songs.name.empty() ? QCoreApplication::translate("melvo::SongBookPdf", "Unknown artist")
                                              : QString::fromStdString(songs.name);
      line(name, artist, 0);
      for (const std::string& song : songs.titles) line(QString::fromStdString(song), title, kIndentMm);
      // A third of a title line separates artist groups.
      m_y += height(title) / 3;
    }
  }

 private:
  int height(const QFont& font) const { return QFontMetrics(font, &m_writer).lineSpacing(); }

  void line(const QString& text, const QFont& font, double indentMm) {
    if (m_y + height(font) > m_bottom) nextColumn();
    const int indent = static_cast<int>(indentMm * m_millimetre);
    const int x = m_column * (m_columnWidth + static_cast<int>(kGutterMm * m_millimetre)) + indent;
    m_painter.setFont(font);
    const QFontMetrics metrics(font, &m_writer);
    // Text wider than the column is cut with an ellipsis rather than wrapped.
    const QString shown = metrics.elidedText(text, Qt::ElideRight, m_columnWidth - indent);
    // drawText takes a baseline point, so the ascent is added to the top y.
    m_painter.drawText(QPoint(x, m_y + metrics.ascent()), shown);
    m_y += height(font);
  }

  void nextColumn() {
    // The left column moves on to the right one on the same page; the right column, or the very
    // first call, starts a new page.
    if (m_started && m_column == 0) {
      m_column = 1;
    } else {
      m_writer.newPage();
      pageNumber();
      m_column = 0;
    }
    m_started = true;
    m_y = 0;
  }

  void pageNumber() {
    ++m_page;
    const QFont font = fontOf(9, false);
    m_painter.setFont(font);
    const QRect footer(0, m_bottom, m_writer.width(), m_writer.height() - m_bottom);
    m_painter.drawText(footer, Qt::AlignHCenter | Qt::AlignBottom, QString::number(m_page));
  }

  QPdfWriter& m_writer;
  QPainter m_painter;
  double m_millimetre = 1;
  int m_bottom = 0;
  int m_columnWidth = 0;
  int m_column = 0;
  int m_y = 0;
  int m_page = 0;
  bool m_started = false;
};

}  // namespace

QByteArray SongBookPdf(const QString& listName, const QDate& date, int songCount,
                       const std::vector<SongBookSection>& sections, const QPageSize& pageSize) {
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&pdf);
    writer.setPageSize(pageSize);
    writer.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
    writer.setResolution(300);
    writer.setTitle(listName);
    writer.setCreator(QStringLiteral("Melvo Studio"));
    BookPainter book(writer);
    const QString count = songCount == 1 ? QCoreApplication::translate("melvo::SongBookPdf", "1 song")
                                         : QCoreApplication::translate("melvo::SongBookPdf", "%1 songs").arg(songCount);
    book.titlePage(listName, QLocale().toString(date, QLocale::LongFormat), count);
    for (const SongBookSection& section : sections) book.section(section);
  }
  return pdf.data();
}

QPageSize localePaperSize() {
  // The C library tells the locale's paper in millimetres.
  const auto width = reinterpret_cast<std::intptr_t>(::nl_langinfo(_NL_PAPER_WIDTH));
  const auto height = reinterpret_cast<std::intptr_t>(::nl_langinfo(_NL_PAPER_HEIGHT));
  // Only 216 by 279 mm, US Letter, gives Letter; every other size falls back to A4.
  return width == 216 && height == 279 ? QPageSize(QPageSize::Letter) : QPageSize(QPageSize::A4);
}

}  // namespace melvo
