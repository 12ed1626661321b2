#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// The top left corner that puts a window of `own` size over the middle of `main`: each coordinate
// computed in floating point and cut toward zero, not kept within the screen.
inline QPoint centredOver(const QRect& main, const QSize& own) {
    return {static_cast<int>((main.width() - own.width()) / 2.0 + main.left()),
            static_cast<int>((main.height() - own.height()) / 2.0 + main.top())};
}
