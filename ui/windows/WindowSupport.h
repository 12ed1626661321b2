#pragma once

#include <QPointer>
#include <QRect>
#include <QString>

class QWidget;

// What the small windows share: the main window they place themselves over, the interface texts
// by number, and Qt's key habits that these windows do not have.
namespace windows {

// The main window registers itself here; windows that centre themselves read its geometry.
void setMainWindow(QWidget* main);
// The content area of the main window on the screen; without one, the primary screen's.
QRect mainWindowGeometry();

// Interface text n of the chosen language (empty when the table holds none).
QString tekst(int n);

// No push button under `root` presses itself on Return (Qt's auto-default in dialogs).
void noAutoDefault(QWidget* root);

// The one instance of a window: the open one, or a new one made by `make`.
template <class W, class Make>
W* implicitInstance(QPointer<W>& slot, Make make) {
    if (!slot) slot = make();
    return slot.data();
}

}  // namespace windows
