// The side windows' pictures: the row editors' button symbols and the About
// window's main picture, its two older pictures and its flag, all drawn
// here with QPainter at their exact sizes.

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "resources/pictures.h"

namespace pictures {
namespace {

// The path coordinates in the four symbol functions are literals laid out for a 14-unit square, so
// a change here resizes only the canvas; the drawings would keep their size.
constexpr int kSymbol = 14;

// The same path is stroked twice, dark at 3.6 wide and then green at 2.0 on top, which leaves a
// dark rim of 0.8 on each side. The order matters: the wide stroke would cover the narrow one.
QImage drawTick() {
    QImage img = transparentCanvas(kSymbol, kSymbol);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tick;
    tick.moveTo(2, 7.5);
    tick.lineTo(5.5, 11);
    tick.lineTo(12, 3);
    p.setPen(QPen(QColor(0, 70, 10), 3.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    p.setPen(QPen(QColor(40, 170, 50), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    return img;
}

QImage drawEraser() {
    QImage img = transparentCanvas(kSymbol, kSymbol);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A block lying at an angle: pink rubber, a blue sleeve, and a wiped line.
    p.setPen(QPen(QColor(60, 60, 70), 1.2));
    // Drawn before the painter is moved and turned, so the line stays level under the tilted
    // block.
    p.drawLine(QPointF(1.5, 12.5), QPointF(12.5, 12.5));
    // From here on coordinates count from the block's centre. Qt turns clockwise for positive
    // angles, so -35 lifts the right end.
    p.translate(7, 6.5);
    p.rotate(-35);
    p.setPen(QPen(QColor(70, 30, 40), 1.0));
    p.setBrush(QColor(245, 140, 160));
    // The rubber runs from x -6 to -0.5 and the sleeve from -0.5 to 6, so the two halves meet
    // without a gap.
    p.drawRoundedRect(QRectF(-6, -2.8, 5.5, 5.6), 1, 1);
    p.setBrush(QColor(60, 110, 200));
    p.drawRoundedRect(QRectF(-0.5, -2.8, 6.5, 5.6), 1, 1);
    return img;
}

QImage drawLetterD() {
    QImage img = transparentCanvas(kSymbol, kSymbol);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The letter as a path, so no font needs to be present.
    QPainterPath d;
    d.moveTo(3, 1.5);
    d.lineTo(6.5, 1.5);
    // A cubic goes only three quarters of the way to a pair of control points level with each
    // other: from 6.5 towards 13 the bowl reaches 6.5 + 0.75 * 6.5, about 11.4, and so stays
    // inside the canvas.
    d.cubicTo(13, 1.5, 13, 12.5, 6.5, 12.5);
    d.lineTo(3, 12.5);
    d.closeSubpath();
    QPainterPath hole;
    hole.moveTo(5.5, 4);
    hole.lineTo(6.6, 4);
    hole.cubicTo(10, 4, 10, 10, 6.6, 10);
    hole.lineTo(5.5, 10);
    hole.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 30, 90));
    // The hole is cut out of the shape, not painted over it, so the button colour shows through
    // the letter too.
    p.drawPath(d.subtracted(hole));
    return img;
}

QImage drawSpeakerPlay() {
    QImage img = transparentCanvas(kSymbol, kSymbol);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(40, 30, 20);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRect(QRectF(0.5, 5, 2.5, 4));
    QPainterPath cone;
    // The cone starts on the box's right edge, x 3 from y 5 to 9, so both shapes read as one
    // speaker.
    cone.moveTo(3, 5);
    cone.lineTo(6.5, 1.5);
    cone.lineTo(6.5, 12.5);
    cone.lineTo(3, 9);
    cone.closeSubpath();
    p.drawPath(cone);
    QPainterPath play;
    play.moveTo(8, 3.5);
    play.lineTo(13.5, 7);
    play.lineTo(8, 10.5);
    play.closeSubpath();
    p.setBrush(QColor(150, 20, 20));
    p.drawPath(play);
    return img;
}

// Warm brown tones of an old photograph.
QImage sepia(const QImage& source) {
    // RGB32 stores each pixel as one 32-bit QRgb, which the cast of the scan line below relies on.
    // The caller's image is left unchanged.
    QImage img = source.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const int v = qGray(line[x]);
            // Grey 0 becomes (25, 18, 10), 128 becomes (145, 118, 85) and 255 becomes (255, 218,
            // 160). Red needs its cap, since 240 + 25 is 265; black is lifted to dark brown, as in
            // a faded print.
            line[x] = qRgb(std::min(255, v * 240 / 255 + 25), std::min(255, v * 200 / 255 + 18), v * 150 / 255 + 10);
        }
    }
    return img;
}

// The 2-pixel pen is centred on a rectangle set in by 1, so it covers just the two outermost
// pixels on each side. It leaves the painter without smoothing or brush, so callers draw the frame
// last.
void frame(QPainter& p, const QSize& size, const QColor& c) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(c, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(1, 1, size.width() - 2, size.height() - 2));
}

// An old photograph: the drawing in brown tones, in a thin dark frame.
QImage oldPhoto(const QImage& drawn) {
    // Toning comes first, so the frame keeps the exact colour given here.
    QImage out = sepia(drawn);
    QPainter p(&out);
    frame(p, out.size(), QColor(90, 60, 30));
    return out;
}

QImage drawSunrise() {
    const QSize size(299, 240);
    // The new image has undefined pixels until the sky fill covers the whole of it. After that the
    // scene is painted from back to front.
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 170);
    sky.setColorAt(0, QColor(70, 120, 200));
    sky.setColorAt(0.7, QColor(250, 190, 130));
    sky.setColorAt(1, QColor(255, 225, 160));
    p.fillRect(img.rect(), sky);
    QRadialGradient sun(QPointF(220, 160), 40);
    sun.setColorAt(0, QColor(255, 250, 210));
    sun.setColorAt(0.6, QColor(255, 210, 90));
    // Alpha 0 at the rim, with the gradient's radius equal to the disc's, lets the sun fade into
    // the sky without an edge.
    sun.setColorAt(1, QColor(255, 200, 90, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(220, 160), 40, 40);
    // Two rows of hills in front of the sun.
    for (int row = 0; row < 2; ++row) {
        QPainterPath hill;
        const qreal base = 165 + row * 22;
        hill.moveTo(0, base);
        // The ridge is a sine wave whose length and phase differ by row, so the crests do not line
        // up. At x 0 the far row gives 165 - 0 - 6 = 159 and the near row about 187 - 13.9 - 6 =
        // 167. Steps of 10 end at 300, just past the 299-pixel width, so no gap is left at the
        // right.
        for (int x = 0; x <= 300; x += 10) hill.lineTo(x, base - 14 * std::sin(x / (38.0 + row * 17) + row * 1.7) - 6);
        hill.lineTo(300, 240);
        hill.lineTo(0, 240);
        hill.closeSubpath();
        p.setBrush(row == 0 ? QColor(90, 140, 80) : QColor(50, 100, 50));
        p.drawPath(hill);
    }
    // The clock standing on the near hill.
    p.drawImage(QPointF(30, 70), clockImage(140));
    frame(p, size, QColor(60, 40, 30));
    return img;
}

QImage drawPocketWatch() {
    const QSize size(123, 169);
    QImage img(size, QImage::Format_RGB32);
    img.fill(QColor(200, 200, 195));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(61.5, 98);
    // Chain and bow.
    p.setPen(QPen(QColor(90, 90, 90), 2.0));
    p.setBrush(Qt::NoBrush);
    // The links step from (40, 10) to (61, 52), down to the top of the watch case, which is
    // painted later and covers part of the last link.
    for (int i = 0; i < 7; ++i) p.drawEllipse(QPointF(40 + i * 3.5, 10 + i * 7), 3, 2);
    p.setPen(QPen(QColor(70, 70, 70), 3.5));
    p.drawEllipse(QPointF(61.5, 44), 8, 7);
    // The highlight's centre lies up and to the left of the watch's centre, which makes the case
    // look round.
    QRadialGradient gold(c + QPointF(-12, -14), 60);
    gold.setColorAt(0, QColor(250, 250, 250));
    gold.setColorAt(1, QColor(110, 110, 110));
    p.setPen(QPen(QColor(50, 50, 50), 2.0));
    p.setBrush(gold);
    p.drawEllipse(c, 46, 46);
    p.setBrush(QColor(245, 245, 240));
    p.drawEllipse(c, 37, 37);
    for (int i = 0; i < 12; ++i) {
        // The angle runs clockwise from twelve in steps of 30 degrees. Since y grows downwards,
        // the cosine is negated: i = 3 gives (1, 0), the three o'clock mark.
        const qreal a = i * M_PI / 6;
        p.drawLine(c + QPointF(std::sin(a) * 31, -std::cos(a) * 31), c + QPointF(std::sin(a) * 35, -std::cos(a) * 35));
    }
    p.setPen(QPen(QColor(30, 30, 30), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, c + QPointF(14, -14));
    p.drawLine(c, c + QPointF(0, -28));
    // Painting ends before the image is passed on to be toned and framed.
    p.end();
    return oldPhoto(img);
}

QImage drawOldBell() {
    const QSize size(113, 66);
    QImage img(size, QImage::Format_RGB32);
    img.fill(QColor(215, 215, 210));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.drawLine(QPointF(0, 14), QPointF(113, 14));  // the beam it hangs from
    QPainterPath bell;
    bell.moveTo(38, 54);
    // Both curves mirror each other about x 56.5, the line on which the hanger and clapper also
    // sit.
    bell.cubicTo(42, 48, 44, 22, 56.5, 20);
    bell.cubicTo(69, 22, 71, 48, 75, 54);
    bell.closeSubpath();
    QLinearGradient metal(38, 0, 75, 0);
    metal.setColorAt(0, QColor(90, 90, 90));
    metal.setColorAt(0.4, QColor(235, 235, 235));
    metal.setColorAt(1, QColor(80, 80, 80));
    p.setBrush(metal);
    p.drawPath(bell);
    p.drawLine(QPointF(56.5, 14), QPointF(56.5, 20));
    p.setBrush(QColor(50, 50, 50));
    // The clapper's top is at 53.5, just above the bell's mouth at 54, so it seems to hang from
    // inside.
    p.drawEllipse(QPointF(56.5, 57), 3.5, 3.5);
    p.end();
    return oldPhoto(img);
}

// A purple field with two gold bands and a white disc carrying a bell.
QImage drawFlag() {
    const QSize size(150, 88);
    QImage img(size, QImage::Format_RGB32);
    img.fill(QColor(90, 40, 130));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The bands lie 10 pixels from the top and bottom edges: 71 + 7 = 78, and 88 - 78 = 10.
    p.fillRect(QRectF(0, 10, 150, 7), QColor(235, 190, 50));
    p.fillRect(QRectF(0, 71, 150, 7), QColor(235, 190, 50));
    const QPointF c(75, 44);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(c, 19, 19);
    QPainterPath bell;
    bell.moveTo(c + QPointF(-11, 8));
    bell.cubicTo(c + QPointF(-8, 4), c + QPointF(-9, -11), c + QPointF(0, -11));
    bell.cubicTo(c + QPointF(9, -11), c + QPointF(8, 4), c + QPointF(11, 8));
    bell.closeSubpath();
    // The field's own purple makes the bell look cut out of the disc; keep the two colours equal.
    p.setBrush(QColor(90, 40, 130));
    p.drawPath(bell);
    p.drawEllipse(c + QPointF(0, 10.5), 2.5, 2.5);
    return img;
}

}  // namespace

// The picture is drawn anew on each call. Qt allows a QPixmap only once a QGuiApplication exists,
// so these button functions cannot serve static initialisers.
QPixmap applyButton() {
    return QPixmap::fromImage(drawTick());
}
QPixmap clearWritingButton() {
    return QPixmap::fromImage(drawEraser());
}
QPixmap defaultPathButton() {
    return QPixmap::fromImage(drawLetterD());
}
QPixmap soundTestButton() {
    return QPixmap::fromImage(drawSpeakerPlay());
}

QImage aboutPicture() {
    return drawSunrise();
}
QImage olderPicture1() {
    return drawPocketWatch();
}
QImage olderPicture2() {
    return drawOldBell();
}
QImage flagPicture() {
    return drawFlag();
}

}  // namespace pictures
