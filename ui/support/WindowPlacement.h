#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// The top-left corner that puts a window of size `own` over the window `main`: centred across,
// and down by the free height divided by `verticalDivisor` (2 centres it, 3 puts it a third down).
// Computed in floating point and truncated toward zero; nothing keeps the result on the screen.
QPoint centredOver(const QRect& main, const QSize& own, double verticalDivisor = 2.0);
