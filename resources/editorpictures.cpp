// The custom colour editor's button pictures: a tick on a box for Apply and
// a cross on a disc for Clear. Drawn the same way on every build, at their
// fixed sizes, with antialiasing on a transparent ground.

#include "resources/editorpictures.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "resources/pictures.h"

namespace pictures {

QPixmap applyTick() {
    QImage img = transparentCanvas(54, 29);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(QColor(250, 250, 245));
    p.drawRoundedRect(QRectF(15.5, 3.5, 22, 22), 3, 3);
    QPainterPath tick;
    tick.moveTo(18, 14);
    tick.lineTo(25, 22);
    tick.lineTo(41, 2);
    p.setPen(QPen(QColor(0, 120, 0), 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
    p.setPen(QPen(QColor(40, 200, 40), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    return QPixmap::fromImage(img);
}

QPixmap clearCross() {
    QImage img = transparentCanvas(30, 31);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 0, 0), 1.5));
    p.setBrush(QColor(215, 25, 25));
    p.drawEllipse(QRectF(1.5, 2, 27, 27));
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9.5, 10), QPointF(20.5, 21));
    p.drawLine(QPointF(20.5, 10), QPointF(9.5, 21));
    return QPixmap::fromImage(img);
}

}  // namespace pictures
