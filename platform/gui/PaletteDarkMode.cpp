/*
 * Judges darkness by comparing the palette's window and text colours.
 */
#include "platform/gui/PaletteDarkMode.h"

#include <QGuiApplication>
#include <QPalette>

namespace platform {

bool isPaletteDark() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    const QColor text = QGuiApplication::palette().color(QPalette::WindowText);
    // Lightness 30 under text of 220 is dark; equal values are not.
    return window.lightness() < text.lightness();
}

}  // namespace platform
