#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>

namespace Conversie {

// A copy of `bron` of breedte x hoogte pixels (32 bits, opaque) in which every pixel is the mean,
// channel by channel with the remainder dropped, of four source pixels picked by a fixed pattern
// per axis: enlarging or shrinking to more than half samples half a pixel apart, exactly half
// samples two neighbours, shrinking further samples two pixels apart. Alpha is ignored. No picture
// for a null source and for a size below 1 (or too large to create); samples past the source's
// edge read the edge.
QImage SchaalAfbeelding(const QImage& bron, int breedte, int hoogte);

}  // namespace Conversie

// Where a logo goes in its canvas: at its own size, centred, when it fits in both directions;
// otherwise shrunk with its proportions kept until it fits, centred. The corner is truncated
// toward zero, the scaled size is not. Empty for an empty picture.
QRectF logoPlacement(const QSize& picture, const QSize& canvas);

// The date field's drawing: the calendar icon at its right end and the baseline start of the text.
struct DateFieldLayout {
    QSize icon;       // empty: no icon (the field is too small)
    QPoint iconTopLeft;
    QPointF text;     // left end of the text on its baseline
};
DateFieldLayout dateFieldLayout(const QSize& field, const QSize& picture);
