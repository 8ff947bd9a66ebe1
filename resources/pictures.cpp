/*
 * Paints button pictures, an alarm clock and three backgrounds in code, and can write the
 * backgrounds and the clock to disk. The functions that return a QImage do the painting; the
 * public ones further down wrap the results as pixmaps or an icon, or pass them to saveImage.
 * Nothing is cached, so each call paints again. Buttons and clock start from transparentCanvas,
 * while the backgrounds are opaque and must cover every pixel themselves. Textures take their
 * randomness from a Noise created inside the drawing call with a fixed seed, so no state passes
 * from one call to the next.
 */
#include "resources/pictures.h"

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QSaveFile>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pictures {
namespace {

// Small deterministic generator so the textures come out the same on
// every build.
class Noise {
public:
    // A zero state would stay zero through every shift and xor below, so seed 0 is replaced by 1.
    explicit Noise(std::uint32_t seed) : s_(seed ? seed : 1u) {}
    std::uint32_t next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    // Gives 0 to n - 1. n must be positive, since zero would divide by zero.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
    // Scales the low 24 bits by 2^24, so the result can be 0 but stays below 1.
    double unit() { return (next() & 0xFFFFFF) / double(0x1000000); }

private:
    std::uint32_t s_;
};

// A bold sans-serif font whose pixel size is shrunk until text fits width.
QFont fittedFont(const QString& text, int pixelSize, qreal width) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif, QFont::PreferAntialias);
    f.setBold(true);
    // The smallest size tried is 7; a text still too wide there is returned at 7 and sticks out of
    // the box. A pixelSize of 6 or less skips the loop and leaves the font's default size.
    for (int px = pixelSize; px > 6; --px) {
        f.setPixelSize(px);
        if (QFontMetricsF(f).horizontalAdvance(text) <= width) break;
    }
    return f;
}

// The caption of the two large buttons: dark letters with a soft light rim
// so they read on the light button colour.
void drawCaption(QPainter& p, const QString& text, const QRectF& box, const QColor& ink, int pixelSize) {
    const QFont f = fittedFont(text, pixelSize, box.width());
    const QFontMetricsF fm(f);
    const qreal x = box.left() + (box.width() - fm.horizontalAdvance(text)) / 2;
    // addText takes y as the baseline. Adding the capital height before halving centres the
    // capitals, not the whole line with its descenders.
    const qreal y = box.top() + (box.height() + fm.capHeight()) / 2;
    QPainterPath path;
    path.addText(QPointF(x, y), f, text);
    // The rim goes first: its 2-pixel stroke straddles the outline, and the ink fill then covers
    // the inner half, leaving about one pixel of light around the letters.
    p.setPen(QPen(QColor(255, 255, 255, 110), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(path);
}

QImage drawSound() {
    QImage img = transparentCanvas(16, 21);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(34, 44, 70);
    // Magnet box and cone, on whole pixels.
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRect(QRectF(0, 7, 5, 7));
    QPainterPath cone;
    // The cone starts at x 4, inside the box that ends at 5, so the two shapes join without a gap.
    cone.moveTo(4, 7);
    cone.lineTo(9, 2);
    cone.lineTo(9, 19);
    cone.lineTo(4, 14);
    cone.closeSubpath();
    p.drawPath(cone);
    // A lighter inside so the shape is not a flat blot.
    p.setBrush(QColor(120, 145, 195));
    p.drawRect(QRectF(1, 8, 3, 5));
    QPainterPath inner;
    inner.moveTo(5, 8.4);
    inner.lineTo(8, 5.4);
    inner.lineTo(8, 15.6);
    inner.lineTo(5, 12.6);
    inner.closeSubpath();
    p.drawPath(inner);
    // Two sound waves.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
    const QPointF c(8.5, 10.5);
    for (qreal r : {3.4, 6.2}) {
        QRectF arc(c.x() - r, c.y() - r, 2 * r, 2 * r);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
        // Starting at -48 and spanning 96 degrees centres each wave on the right-hand side.
        p.drawArc(arc, -48 * 16, 96 * 16);
    }
    return img;
}

QImage drawGlobe() {
    QImage img = transparentCanvas(21, 24);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(10.5, 12.0);
    const qreal r = 9.5;
    // The gradient's centre sits up and left of the ball's, which puts the highlight there and the
    // darkest blue at the lower right.
    QRadialGradient sea(c + QPointF(-3, -3), r * 1.6);
    sea.setColorAt(0.0, QColor(150, 210, 255));
    sea.setColorAt(0.6, QColor(50, 130, 215));
    sea.setColorAt(1.0, QColor(20, 75, 150));
    p.setPen(Qt::NoPen);
    p.setBrush(sea);
    p.drawEllipse(c, r, r);

    // Meridians and parallels, clipped to the ball.
    QPainterPath ball;
    ball.addEllipse(c, r - 0.5, r - 0.5);
    p.setClipPath(ball);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(235, 248, 255, 210), 1.0));
    p.drawEllipse(c, r * 0.45, r);
    p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
    p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
    for (qreal dy : {-5.0, 5.0}) {
        // Half the chord of the circle at height dy: for dy = 5, the root of 90.25 - 25 is about
        // 8.1, so the parallel ends at the ball's edge.
        const qreal half = std::sqrt(r * r - dy * dy);
        p.drawLine(QPointF(c.x() - half, c.y() + dy), QPointF(c.x() + half, c.y() + dy));
    }
    // The rim stroke reaches from radius 8.5 to 9.5, but the clip ends at 9. Left on, clipping
    // would shave off the outer half.
    p.setClipping(false);
    p.setPen(QPen(QColor(15, 50, 105), 1.0));
    p.drawEllipse(c, r - 0.5, r - 0.5);
    return img;
}

QImage drawPencil() {
    QImage img = transparentCanvas(11, 28);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor outline(60, 40, 20);
    // Silhouette in the outline colour, then the parts one pixel inside.
    QPainterPath shape;
    shape.moveTo(2, 2);
    shape.quadTo(2, 0, 4, 0);
    shape.lineTo(7, 0);
    shape.quadTo(9, 0, 9, 2);
    shape.lineTo(9, 20);
    shape.lineTo(5.5, 28);
    shape.lineTo(2, 20);
    shape.closeSubpath();
    // The whole shape is filled dark first, and the parts painted over it stop short of its edge;
    // what remains visible is the outline. Any new part has to come after this fill.
    p.setBrush(outline);
    p.drawPath(shape);

    // Eraser.
    QPainterPath eraser;
    eraser.moveTo(3, 3);
    eraser.quadTo(3, 1, 5, 1);
    eraser.lineTo(6, 1);
    eraser.quadTo(8, 1, 8, 3);
    eraser.lineTo(8, 4);
    eraser.lineTo(3, 4);
    eraser.closeSubpath();
    p.setBrush(QColor(240, 130, 150));
    p.drawPath(eraser);
    // Metal band.
    p.setBrush(QColor(185, 190, 200));
    p.drawRect(QRectF(3, 4, 5, 3));
    p.setBrush(QColor(130, 135, 145));
    p.drawRect(QRectF(3, 5, 5, 1));
    // Painted body in three faces.
    p.setBrush(QColor(255, 215, 70));
    // The three faces are 2, 1 and 2 pixels wide and together fill x 3 to 8, the same span as the
    // band above and the wood below.
    p.drawRect(QRectF(3, 7, 2, 13));
    p.setBrush(QColor(245, 180, 20));
    p.drawRect(QRectF(5, 7, 1, 13));
    p.setBrush(QColor(205, 135, 10));
    p.drawRect(QRectF(6, 7, 2, 13));
    // Sharpened wood and the lead.
    QPainterPath wood;
    wood.moveTo(3, 20);
    wood.lineTo(8, 20);
    wood.lineTo(5.5, 26);
    wood.closeSubpath();
    p.setBrush(QColor(235, 195, 145));
    p.drawPath(wood);
    QPainterPath lead;
    // At y 23.6 the wood is 2 wide and the lead 2.2, so the lead covers the wood's tip completely,
    // including the edges.
    lead.moveTo(4.4, 23.6);
    lead.lineTo(6.6, 23.6);
    lead.lineTo(5.5, 26.5);
    lead.closeSubpath();
    p.setBrush(QColor(45, 45, 50));
    p.drawPath(lead);
    return img;
}

QImage drawCross() {
    QImage img = transparentCanvas(30, 31);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF a(7, 7.5), b(23, 23.5), c(23, 7.5), d(7, 23.5);
    // Both dark strokes are laid before either red one; otherwise the second arm's dark edge would
    // cut across the first red arm. Widths 7.5 and 4.5 leave a rim of 1.5 on each side.
    p.setPen(QPen(QColor(110, 0, 0), 7.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    p.drawLine(c, d);
    QLinearGradient red(0, 4, 0, 27);
    red.setColorAt(0, QColor(255, 95, 85));
    red.setColorAt(1, QColor(200, 20, 20));
    p.setPen(QPen(QBrush(red), 4.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    p.drawLine(c, d);
    // A short shine on the two upper arms.
    p.setPen(QPen(QColor(255, 215, 205, 160), 1.2, Qt::SolidLine, Qt::RoundCap));
    const QPointF lift(0, -0.9);
    p.drawLine(a + lift, a + (b - a) * 0.3 + lift);
    p.drawLine(c + lift, c + (d - c) * 0.3 + lift);
    return img;
}

QImage drawRevert() {
    QImage img = transparentCanvas(104, 54);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor ink(90, 10, 10);

    // A "go back" arrow: head pointing left, shaft turning round on the right.
    QPainterPath shaft;
    shaft.moveTo(14, 19);
    shaft.lineTo(25, 19);
    // From the top of the circle at (25, 19), a sweep of -180 runs clockwise through the right
    // side to the bottom at (25, 39), where the lower shaft continues to the left.
    shaft.arcTo(QRectF(15, 19, 20, 20), 90, -180);
    shaft.lineTo(15, 39);
    QPainterPathStroker stroker;
    stroker.setWidth(6);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    QPainterPath arrow = stroker.createStroke(shaft);
    QPainterPath head;
    head.moveTo(3, 19);
    head.lineTo(15, 9);
    head.lineTo(15, 29);
    head.closeSubpath();
    // The shaft begins at x 14, just inside the head whose base is at 15, so the union is one
    // connected shape. Drawn separately, the two would show an outline where they meet.
    arrow = arrow.united(head).simplified();

    QLinearGradient fill(0, 9, 0, 42);
    fill.setColorAt(0, QColor(255, 250, 245));
    fill.setColorAt(1, QColor(235, 205, 200));
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(arrow);

    drawCaption(p, QStringLiteral("Revert"), QRectF(39, 6, 63, 42), ink, 17);
    return img;
}

QImage drawSave() {
    QImage img = transparentCanvas(101, 54);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor ink(10, 60, 20);

    // A floppy disk with the top-right corner cut off.
    const QRectF disk(4.5, 9.5, 35, 35);
    QPainterPath body;
    body.moveTo(disk.left() + 2, disk.top());
    body.lineTo(disk.right() - 6, disk.top());
    body.lineTo(disk.right(), disk.top() + 6);
    body.lineTo(disk.right(), disk.bottom() - 2);
    body.quadTo(disk.right(), disk.bottom(), disk.right() - 2, disk.bottom());
    body.lineTo(disk.left() + 2, disk.bottom());
    body.quadTo(disk.left(), disk.bottom(), disk.left(), disk.bottom() - 2);
    body.lineTo(disk.left(), disk.top() + 2);
    body.quadTo(disk.left(), disk.top(), disk.left() + 2, disk.top());
    body.closeSubpath();
    QLinearGradient plastic(disk.topLeft(), disk.bottomRight());
    plastic.setColorAt(0, QColor(70, 105, 170));
    plastic.setColorAt(1, QColor(30, 55, 110));
    p.setPen(QPen(QColor(15, 25, 55), 1.0));
    p.setBrush(plastic);
    p.drawPath(body);

    // Metal shutter with its window.
    p.setPen(QPen(QColor(90, 95, 105), 1.0));
    p.setBrush(QColor(200, 205, 212));
    p.drawRect(QRectF(disk.left() + 8, disk.top(), 18, 11));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 50, 75));
    p.drawRect(QRectF(disk.left() + 19, disk.top() + 2, 4, 7));

    // Paper label with ruled lines.
    const QRectF label(disk.left() + 5, disk.top() + 17, 25, 15);
    p.setPen(QPen(QColor(120, 130, 150), 1.0));
    p.setBrush(QColor(250, 250, 245));
    p.drawRoundedRect(label, 1.5, 1.5);
    p.setPen(QPen(QColor(150, 170, 210), 1.0));
    for (int i = 1; i <= 3; ++i) {
        // The label spans y 26.5 to 41.5, which puts the three lines at 30, 33.5 and 37. A fourth
        // at 40.5 would nearly touch the bottom edge.
        const qreal y = label.top() + 3.5 * i;
        p.drawLine(QPointF(label.left() + 3, y), QPointF(label.right() - 3, y));
    }

    drawCaption(p, QStringLiteral("Save"), QRectF(42, 6, 57, 42), ink, 19);
    return img;
}

// Alarm clock drawn on a 64-unit square. The centre sits on a pixel centre
// and, below 48 px, the hands are whole-pixel bars so they stay sharp.
QImage drawClock(int size) {
    QImage img = transparentCanvas(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal k = size / 64.0;
    const bool tiny = size < 24;
    // The small subtraction makes an exact boundary fall to the pixel before it. At size 16, k is
    // 0.25, so 32 * k = 8 gives ix 7 and 36 * k = 9 gives iy 8; c then becomes (30, 34) in drawing
    // units. The bar hands further down reuse ix and iy, so they meet at this same centre.
    const int ix = static_cast<int>(std::floor(32 * k - 0.01)), iy = static_cast<int>(std::floor(36 * k - 0.01));
    const QPointF c((ix + 0.5) / k, (iy + 0.5) / k);
    p.scale(k, k);
    // Never thinner than about one device pixel.
    auto w = [k](qreal units) { return std::max(units, 1.0 / k); };
    const QColor dark(50, 25, 20);
    const qreal r = tiny ? 23.5 : 23.0;

    // Legs.
    p.setPen(QPen(dark, w(4.5), Qt::SolidLine, Qt::RoundCap));
    // The legs start inside the case radius, and the case painted later hides their upper ends.
    // Bells and striker rely on the same order.
    p.drawLine(c + QPointF(-13, 17), c + QPointF(-19, 24));
    p.drawLine(c + QPointF(13, 17), c + QPointF(19, 24));

    // Bells, tilted out over the face, and the striker between them.
    QLinearGradient brass(0, 2, 0, 22);
    brass.setColorAt(0, QColor(255, 225, 120));
    brass.setColorAt(1, QColor(210, 145, 25));
    for (int side : {-1, 1}) {
        // Save and restore keep the shift and tilt to one bell; without them the second bell would
        // be placed relative to the first, and the case would be drawn tilted.
        p.save();
        p.translate(c.x() + side * (tiny ? 19 : 17), c.y() - (tiny ? 23 : 21));
        p.rotate(side * (tiny ? 45 : 38));
        QPainterPath bell;
        const qreal b = tiny ? 13 : 11;
        bell.moveTo(-b, 4);
        bell.cubicTo(-b, -b * 0.85, b, -b * 0.85, b, 4);
        bell.closeSubpath();
        p.setPen(QPen(dark, w(2.2), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(brass);
        p.drawPath(bell);
        p.restore();
    }
    if (!tiny) {
        p.setPen(QPen(dark, w(3), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(0, -23), c + QPointF(0, -30));
        p.setPen(Qt::NoPen);
        p.setBrush(dark);
        p.drawEllipse(c + QPointF(0, -31), 3, 3);
    }

    // Case and face.
    QRadialGradient casing(c + QPointF(-8, -10), r * 1.5);
    casing.setColorAt(0, QColor(245, 90, 80));
    casing.setColorAt(1, QColor(170, 20, 20));
    p.setPen(tiny ? QPen(QColor(120, 15, 15), 0.7 / k) : QPen(dark, w(2.0)));
    p.setBrush(casing);
    p.drawEllipse(c, r, r);
    const qreal face = tiny ? r - 6.5 : r - 5.0;
    QRadialGradient paper(c + QPointF(-5, -6), face * 1.4);
    paper.setColorAt(0, QColor(255, 255, 255));
    paper.setColorAt(1, QColor(225, 228, 235));
    p.setPen(tiny ? Qt::NoPen : QPen(QColor(120, 40, 35), w(1.0)));
    p.setBrush(paper);
    p.drawEllipse(c, face, face);

    // Hour marks.
    if (!tiny) {
        const int marks = size >= 48 ? 12 : 4;
        for (int i = 0; i < marks; ++i) {
            const qreal a = qDegreesToRadians(360.0 * i / marks);
            // Maps the mark to its hour: with 12 marks, numbers 0, 3, 6 and 9 are major; with 4
            // marks, i * 3 is a multiple of 3 each time, so all are long.
            const bool major = (i * 12 / marks) % 3 == 0;
            const qreal outer = face - 2.0;
            const qreal inner = face - (major ? 6.0 : 4.0);
            p.setPen(QPen(dark, w(major ? 2.5 : 1.5), Qt::SolidLine, Qt::RoundCap));
            // Angle 0 points to twelve and grows clockwise: sine gives x, and cosine is negated
            // because y runs downwards.
            p.drawLine(c + QPointF(std::sin(a) * inner, -std::cos(a) * inner),
                       c + QPointF(std::sin(a) * outer, -std::cos(a) * outer));
        }
    }

    // Hands at nine o'clock: hour hand to the left, minute hand straight up.
    if (size >= 48) {
        p.setPen(QPen(dark, 4.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c, c + QPointF(-11.5, 0));
        p.setPen(QPen(dark, 3.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c, c + QPointF(0, -15.0));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 30, 30));
        p.drawEllipse(c, 2.2, 2.2);
    } else {
        // From here on coordinates are device pixels, not 64-unit ones, which is why the lengths
        // are multiplied by k by hand. Anything added after this must use pixels as well.
        p.resetTransform();
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        p.setBrush(dark);
        const int hour = static_cast<int>(std::lround(11.5 * k)), minute = static_cast<int>(std::lround(15.0 * k));
        const int hourThick = size >= 24 ? 2 : 1, minuteThick = size >= 32 ? 2 : 1;
        // The extra 1 includes the centre pixel. At size 16 the hour bar covers x 4 to 7 on row 8
        // and the minute bar y 4 to 8 in column 7, sharing pixel (7, 8).
        p.drawRect(QRect(ix - hour, iy, hour + 1, hourThick));
        p.drawRect(QRect(ix, iy - minute, minuteThick, minute + 1));
    }
    return img;
}

// Tiny stroked glyphs for the matrix background, from a 3 x 5 grid of
// segments chosen by the generator; no font is needed.
void drawGlyph(QPainter& p, Noise& n, QPointF at, qreal cell) {
    // The grid is narrower than its cell to leave space between glyphs: for cell 14 it spans about
    // 6.2 by 10.1.
    const qreal gx = cell * 0.22, gy = cell * 0.18;
    QPainterPath path;
    const int strokes = 3 + n.below(3);
    for (int i = 0; i < strokes; ++i) {
        const int x0 = n.below(3), y0 = n.below(5);
        int x1 = x0, y1 = y0;
        switch (n.below(3)) {
            case 0:
                x1 = std::min(2, x0 + 1 + n.below(2));
                break;
            case 1:
                y1 = std::min(4, y0 + 1 + n.below(3));
                break;
            default:
                x1 = std::min(2, x0 + 1);
                y1 = std::min(4, y0 + 1);
                break;
        }
        // Clamping can leave a stroke without length, such as a horizontal one starting at x 2. It
        // becomes a vertical step of one, upwards from the bottom row and downwards elsewhere.
        if (x1 == x0 && y1 == y0) y1 = y0 == 4 ? 3 : y0 + 1;
        path.moveTo(at + QPointF(x0 * gx, y0 * gy));
        path.lineTo(at + QPointF(x1 * gx, y1 * gy));
    }
    p.drawPath(path);
}

QImage drawRegular(QSize size) {
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(250, 251, 254));
    sky.setColorAt(1, QColor(240, 244, 250));
    p.fillRect(img.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    // Soft diagonal weave, barely darker than the paper.
    p.setPen(QPen(QColor(200, 210, 230, 40), 1.0));
    const int span = size.width() + size.height();
    // Starting a full height left of the image is needed because a line from there still crosses
    // the lower left corner area.
    for (int d = -size.height(); d < span; d += 14) {
        p.drawLine(QPointF(d, 0), QPointF(d + size.height(), size.height()));
        p.drawLine(QPointF(d + size.height(), 0), QPointF(d, size.height()));
    }
    // Scattered faint dots.
    Noise n(0xC1A0u);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(185, 200, 225, 35));
    // One dot per 900 pixels: 600 x 300 gives 200, and an image under 900 pixels gets none.
    const int dots = size.width() * size.height() / 900;
    for (int i = 0; i < dots; ++i) {
        p.drawEllipse(QPointF(n.unit() * size.width(), n.unit() * size.height()), 1.2, 1.2);
    }
    return img;
}

QImage drawMatrix(QSize size) {
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient depth(0, 0, 0, size.height());
    depth.setColorAt(0, QColor(0, 26, 6));
    depth.setColorAt(1, QColor(0, 14, 3));
    p.fillRect(img.rect(), depth);
    p.setRenderHint(QPainter::Antialiasing);

    Noise n(0x5EEDu);
    const qreal cell = 14;
    // The extra column covers the partial cell at the right edge: a width of 300 holds 21 whole
    // cells, so 22 are drawn. Rows work likewise.
    const int columns = static_cast<int>(size.width() / cell) + 1;
    const int rows = static_cast<int>(size.height() / cell) + 1;
    for (int col = 0; col < columns; ++col) {
        // Each column holds a few falling runs that fade towards their tail.
        const int runs = 1 + n.below(3);
        for (int run = 0; run < runs; ++run) {
            // A head may lie up to 8 rows or so below the image, so that some runs show only their
            // fading tail.
            const int head = n.below(rows + 8);
            const int length = 5 + n.below(14);
            const int brightness = 40 + n.below(45);
            for (int i = 0; i < length; ++i) {
                const int row = head - i;
                // Skipped cells take no numbers from the generator. Since visible glyphs take a
                // varying count, changing the size or drawGlyph reshapes everything drawn
                // afterwards.
                if (row < 0 || row >= rows) continue;
                const qreal fade = 1.0 - double(i) / length;
                // With brightness 60 and length 8 the head gets 60 + 25 = 85, the fifth glyph 30
                // and the last 7. The highest possible value is 84 + 25 = 109, well within the
                // alpha range.
                const int alpha = static_cast<int>(brightness * fade) + (i == 0 ? 25 : 0);
                p.setPen(QPen(QColor(70, 230, 110, alpha), 1.1, Qt::SolidLine, Qt::RoundCap));
                drawGlyph(p, n, QPointF(col * cell + 3, row * cell + 2), cell);
            }
        }
    }
    return img;
}

QImage drawCustom(QSize size) {
    QImage img(size, QImage::Format_RGB32);
    // Plain light grey with fine grain and a gentle woven shade.
    Noise n(0x6A7Eu);
    for (int y = 0; y < size.height(); ++y) {
        // Each row is fetched through scanLine, and Format_RGB32 stores one QRgb per pixel, which
        // makes the cast valid. Another format would need different access.
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const double weave = 1.5 * std::sin(x * 0.45) * std::sin(y * 0.45);
            // The cast cuts the weave to -1, 0 or 1 and the grain adds -3 to 3, so v stays within
            // 210 to 218 and needs no clamping, even with the extra 1 for blue.
            const int v = 214 + static_cast<int>(weave) + n.below(7) - 3;
            line[x] = qRgb(v, v, v + 1);
        }
    }
    return img;
}

bool saveImage(const QImage& img, const QString& path, const char* format, QString* error) {
    QSaveFile file(path);
    // QSaveFile writes to a temporary file, and only commit puts it in place. If opening or
    // encoding fails, commit is not reached and an existing file at path keeps its content.
    if (!file.open(QIODevice::WriteOnly) || !img.save(&file, format) || !file.commit()) {
        if (error) *error = QStringLiteral("could not write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

}  // namespace

// A new QImage has undefined pixels, so the fill is required before painting with partial
// coverage. Premultiplied ARGB is the alpha format QPainter works with most efficiently.
QImage transparentCanvas(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// This and the other button functions make a QPixmap, which needs a running QGuiApplication.
// Callers that repaint often should keep the result.
QPixmap soundButton() {
    return QPixmap::fromImage(drawSound());
}
QPixmap openUrlButton() {
    return QPixmap::fromImage(drawGlobe());
}
QPixmap editUrlButton() {
    return QPixmap::fromImage(drawPencil());
}
QPixmap clearButton() {
    return QPixmap::fromImage(drawCross());
}
QPixmap loadButton() {
    return QPixmap::fromImage(drawRevert());
}
QPixmap saveButton() {
    return QPixmap::fromImage(drawSave());
}

QImage clockImage(int size) {
    // A size of zero would make the scale zero and 1 / k meaningless, so anything not positive
    // returns a null image.
    return size > 0 ? drawClock(size) : QImage();
}

QIcon windowIcon() {
    QIcon icon;
    // Each size is drawn afresh, not scaled, because drawClock changes its detail: 16 drops the
    // marks and striker, 24 and 32 use bar hands and 4 marks, 48 and 64 the full dial.
    for (int s : {16, 24, 32, 48, 64}) icon.addPixmap(QPixmap::fromImage(drawClock(s)));
    return icon;
}

QImage background(int scheme, QSize size) {
    // An empty size or an unknown scheme gives a null image, so callers have to check with isNull
    // before using it.
    if (size.isEmpty()) return {};
    switch (scheme) {
        case Regular:
            return drawRegular(size);
        case Matrix:
            return drawMatrix(size);
        case Custom:
            return drawCustom(size);
        default:
            return {};
    }
}

QStringList pictureFileNames() {
    // The order is a contract with writePictureFiles, which picks names by index: 0 to 2 are the
    // backgrounds in its scheme order, 3 is the clock.
    return {QStringLiteral("backgroundregular.bmp"), QStringLiteral("backgroundmatrix.bmp"),
            QStringLiteral("backgroundcustom.bmp"), QStringLiteral("chimewick.png")};
}

bool writePictureFiles(const QString& dir, QString* error) {
    QDir folder(dir);
    // mkpath also creates missing parent folders and succeeds when the folder already exists.
    if (!folder.mkpath(QStringLiteral("."))) {
        if (error) *error = QStringLiteral("could not make folder %1").arg(dir);
        return false;
    }
    const QStringList names = pictureFileNames();
    const int schemes[] = {Regular, Matrix, Custom};
    for (int i = 0; i < 3; ++i) {
        // The first failure ends the run with its message in error, if given; files written before
        // it stay on disk.
        if (!saveImage(background(schemes[i]), folder.filePath(names[i]), "BMP", error)) return false;
    }
    return saveImage(drawClock(64), folder.filePath(names[3]), "PNG", error);
}

}  // namespace pictures
