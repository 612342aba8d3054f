// Draws the program's icons as PNG files: the window icon and the three
// toolbar images, each at 32 x 32 pixels (and the window icon at 256 x 256).
// Run it with the target folder as argument:
//   QT_QPA_PLATFORM=offscreen build/bin/melvo-draw-icons src/app/frame/icons
// With --desktop FOLDER ID it draws the window icon for desktops, as the
// build does: FOLDER/scalable/ID.svg and FOLDER/<n>/ID.png for n = 48, 64,
// 128 and 256.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <functional>

namespace {

// Shared colours for outlines, highlights and page fill.
const QColor kInk(0x2b, 0x2d, 0x42);
const QColor kAccent(0x7b, 0x3f, 0xe4);
const QColor kPaper(0xfb, 0xfb, 0xff);

// Each draw function works in a 32 × 32 coordinate space; save() scales it to the output size.
void drawMicrophone(QPainter& p) {
  QLinearGradient background(0, 0, 0, 32);
  background.setColorAt(0, QColor(0x9b, 0x5d, 0xf5));
  background.setColorAt(1, QColor(0x5a, 0x2a, 0xb8));
  p.setPen(Qt::NoPen);
  p.setBrush(background);
  p.drawRoundedRect(QRectF(1, 1, 30, 30), 7, 7);
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(12, 5, 8, 14), 4, 4);
  p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  // Angles are in sixteenths of a degree; the 140° sweep starting at 200° passes through the
  // bottom (270°), drawing a cup under the capsule.
  p.drawArc(QRectF(8.5, 8, 15, 15), 200 * 16, 140 * 16);
  p.drawLine(QPointF(16, 23), QPointF(16, 27));
  p.drawLine(QPointF(11.5, 27), QPointF(20.5, 27));
}

void drawSongList(QPainter& p) {
  p.setPen(QPen(kInk, 1.5));
  p.setBrush(kPaper);
  p.drawRoundedRect(QRectF(3.5, 2.5, 25, 27), 3, 3);
  for (int row = 0; row < 4; ++row) {
    // Rows sit at y = 8, 13.5, 19 and 24.5; even rows get a filled box, and the last line is
    // shorter.
    const qreal y = 8 + row * 5.5;
    p.setPen(QPen(kAccent, 1.5));
    p.setBrush(row % 2 == 0 ? kAccent : Qt::white);
    p.drawRoundedRect(QRectF(7, y - 1.75, 3.5, 3.5), 0.8, 0.8);
    p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(13.5, y), QPointF(row == 3 ? 19 : 24.5, y));
  }
}

void drawMetronome(QPainter& p) {
  QPainterPath body;
  body.moveTo(11, 4);
  body.lineTo(21, 4);
  body.lineTo(27, 29);
  body.lineTo(5, 29);
  body.closeSubpath();
  p.setPen(QPen(kInk, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(QColor(0xf2, 0xc1, 0x4e));
  p.drawPath(body);
  p.setBrush(kPaper);
  p.drawRect(QRectF(9, 22, 14, 4));
  p.setPen(QPen(kAccent, 2.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(16, 24), QPointF(24, 7));
  p.setBrush(kAccent);
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(21.5, 12.5), 2.6, 2.6);
}

void drawExport(QPainter& p) {
  QPainterPath page;
  page.moveTo(5, 2.5);
  page.lineTo(19, 2.5);
  page.lineTo(25, 8.5);
  page.lineTo(25, 29.5);
  page.lineTo(5, 29.5);
  page.closeSubpath();
  p.setPen(QPen(kInk, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(kPaper);
  p.drawPath(page);
  // Draws the fold line of the cut-off corner between (19, 2.5) and (25, 8.5).
  p.drawPolyline(QPolygonF({QPointF(19, 2.5), QPointF(19, 8.5), QPointF(25, 8.5)}));
  p.setPen(QPen(kAccent, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(QPolygonF({QPointF(12, 13), QPointF(8.5, 17), QPointF(12, 21)}));
  p.drawPolyline(QPolygonF({QPointF(18, 13), QPointF(21.5, 17), QPointF(18, 21)}));
  p.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(QColor(0x3c, 0xb3, 0x71));
  QPainterPath arrow;
  arrow.moveTo(19, 24);
  arrow.lineTo(30, 24);
  p.drawPath(arrow);
  p.drawPolyline(QPolygonF({QPointF(26.5, 20.5), QPointF(30, 24), QPointF(26.5, 27.5)}));
}

bool save(const QString& folder, const QString& name, int size, const std::function<void(QPainter&)>& draw) {
  // The image is filled transparent so that pixels outside the drawn shapes stay clear in the PNG.
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // Scales the 32-unit drawing to the output size, for example by 8 for 256 pixels.
  painter.scale(size / 32.0, size / 32.0);
  draw(painter);
  // Painting is finished before saving, so the image is complete when written.
  painter.end();
  // QImage chooses the file format from the .png suffix.
  return image.save(folder + QLatin1Char('/') + name);
}

bool saveScalable(const QString& path, const std::function<void(QPainter&)>& draw) {
  QSvgGenerator svg;
  svg.setFileName(path);
  // The view box matches the drawing's 32 units, so no scaling is needed for the vector file.
  svg.setSize(QSize(32, 32));
  svg.setViewBox(QRect(0, 0, 32, 32));
  svg.setTitle(QStringLiteral("Melvo Studio"));
  QPainter painter(&svg);
  painter.setRenderHint(QPainter::Antialiasing);
  draw(painter);
  return painter.end();
}

bool saveDesktopIcons(const QString& folder, const QString& id) {
  bool saved = QDir().mkpath(folder + QStringLiteral("/scalable")) &&
               saveScalable(folder + QStringLiteral("/scalable/") + id + QStringLiteral(".svg"), drawMicrophone);
  for (const int size : {48, 64, 128, 256}) {
    const QString sized = folder + QLatin1Char('/') + QString::number(size);
    // && stops early: after the first failure, no later sizes are drawn and the result stays
    // false.
    saved = saved && QDir().mkpath(sized) && save(sized, id + QStringLiteral(".png"), size, drawMicrophone);
  }
  return saved;
}

}  // namespace

int main(int argc, char* argv[]) {
  QGuiApplication app(argc, argv);
  if (argc == 4 && QLatin1String(argv[1]) == QLatin1String("--desktop")) {
    return saveDesktopIcons(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])) ? 0 : 1;
  }
  if (argc != 2) return 2;
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const bool saved = save(folder, QStringLiteral("melvo.png"), 32, drawMicrophone) &&
                     save(folder, QStringLiteral("melvo-256.png"), 256, drawMicrophone) &&
                     save(folder, QStringLiteral("song_list.png"), 32, drawSongList) &&
                     save(folder, QStringLiteral("bpm_calc.png"), 32, drawMetronome) &&
                     save(folder, QStringLiteral("export.png"), 32, drawExport);
  return saved ? 0 : 1;
}
