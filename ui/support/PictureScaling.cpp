/*
 * Scales pictures by averaging four source pixels per target pixel, and works out where a logo or
 * a calendar icon goes. For scaling, each axis first gets its own sampling pattern from axisFor;
 * the loops then turn target positions into source positions, which sample keeps inside the
 * picture. The two layout functions compute only sizes and positions and touch no pixels.
 */
#include "ui/support/PictureScaling.h"

#include <algorithm>
#include <vector>

namespace Conversie {

namespace {

struct Axis {
    double step;
    double shift;
};

// The ratio is target over source, so 100 pixels shrunk to 25 give 0.25: target pixel 1 starts at
// 1 * 4 - 0.75 = 3.25 and averages source pixels 3 and 5.
Axis axisFor(int target, int source) {
    const double ratio = double(target) / double(source);
    if (ratio > 0.5) return {0.5, 0.45};
    if (ratio < 0.5) return {2.0, 0.75};
    return {1.0, 0.0};
}

// The upper bound matters when enlarging strongly: 1 pixel blown up to 100 ends at 0.99 - 0.45 +
// 0.5 = 1.04, which must stay at pixel 0. Needs a size of at least 1.
int sample(double position, int size) { return std::clamp(int(position), 0, size - 1); }

}  // namespace

QImage SchaalAfbeelding(const QImage& bron, int breedte, int hoogte) {
    // These checks come first because the sizes are divisors below.
    if (bron.isNull() || breedte < 1 || hoogte < 1 || breedte > 32767 || hoogte > 32767) return {};
    QImage doel(breedte, hoogte, QImage::Format_ARGB32);
    if (doel.isNull()) return {};

    const int ws = bron.width();
    const int hs = bron.height();
    const Axis ax = axisFor(breedte, ws);
    const Axis ay = axisFor(hoogte, hs);
    const double rx = double(ws) / double(breedte);
    const double ry = double(hs) / double(hoogte);

    // The horizontal positions are the same in every row, so they are computed once.
    std::vector<double> kolom(static_cast<size_t>(breedte));
    for (int i = 0; i < breedte; ++i) kolom[size_t(i)] = i * rx - ax.shift;

    for (int j = 0; j < hoogte; ++j) {
        const double y = j * ry - ay.shift;
        const int y0 = sample(y, hs);
        const int y1 = sample(y + ay.step, hs);
        auto* uit = reinterpret_cast<QRgb*>(doel.scanLine(j));
        for (int i = 0; i < breedte; ++i) {
            const double x = kolom[size_t(i)];
            const int x0 = sample(x, ws);
            const int x1 = sample(x + ax.step, ws);
            const QRgb a = bron.pixel(x0, y0), b = bron.pixel(x1, y0), c = bron.pixel(x0, y1),
                       d = bron.pixel(x1, y1);
            const int r = (qRed(a) + qRed(b) + qRed(c) + qRed(d)) / 4;
            const int g = (qGreen(a) + qGreen(b) + qGreen(c) + qGreen(d)) / 4;
            const int bl = (qBlue(a) + qBlue(b) + qBlue(c) + qBlue(d)) / 4;
            uit[i] = qRgb(r, g, bl);
        }
    }
    return doel;
}

}  // namespace Conversie

// A 200 x 100 picture in a 100 x 100 canvas gets the factor 0.5 and lands at (0, 25), 100 x 50
// large.
QRectF logoPlacement(const QSize& picture, const QSize& canvas) {
    const int pw = picture.width(), ph = picture.height();
    const int cw = canvas.width(), ch = canvas.height();
    if (pw < 1 || ph < 1) return {};
    if (pw <= cw && ph <= ch)
        return QRectF(int((cw - pw) / 2.0), int((ch - ph) / 2.0), pw, ph);
    const double s = std::min(double(cw) / pw, double(ch) / ph);
    const double w = pw * s, h = ph * s;
    return QRectF(int((cw - w) / 2.0), int((ch - h) / 2.0), w, h);
}

// The text position is set before the early returns, so a field without an icon still shows its
// text.
DateFieldLayout dateFieldLayout(const QSize& field, const QSize& picture) {
    DateFieldLayout out;
    out.text = QPointF(field.width() * 0.1, field.height() * 0.7);
    if (picture.width() < 1 || picture.height() < 1) return out;
    const double ratio = double(picture.width()) / double(picture.height());
    const QSize icon(int((field.height() - 2) * ratio), field.height() - 4);
    if (icon.width() < 1 || icon.height() < 1) return out;
    out.icon = icon;
    out.iconTopLeft = QPoint(field.width() - icon.width() - 2, 2);
    return out;
}
