/*
 * Keeps a picture and paints it where logoPlacement puts it, computed anew at each paint so that
 * it follows the widget's size.
 */
#include "ui/windows/LogoCanvas.h"

#include "ui/support/PictureScaling.h"

#include <QPainter>

LogoCanvas::LogoCanvas(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TranslucentBackground); }

void LogoCanvas::setPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void LogoCanvas::paintEvent(QPaintEvent*) {
    // Without a picture nothing is painted.
    if (picture_.isNull()) return;
    const QRectF doel = logoPlacement(picture_.size(), size());
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(doel, picture_, QRectF(picture_.rect()));
}
