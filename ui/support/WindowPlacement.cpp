/*
 * Turns the free space into a corner: 100 + (800 - 300) / 2.0 gives 350.
 */
#include "ui/support/WindowPlacement.h"

QPoint centredOver(const QRect& main, const QSize& own, double verticalDivisor) {
    const double left = main.left() + (main.width() - own.width()) / 2.0;
    const double top = main.top() + (main.height() - own.height()) / verticalDivisor;
    return QPoint(int(left), int(top));
}
