#pragma once

#include <QPointer>
#include <QRect>
#include <QString>

class QShowEvent;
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

// Where the one instance of window W is kept.
template <class W>
QPointer<W>& instanceSlot() {
    static QPointer<W> open;
    return open;
}

// The one instance of window W, kept in its own slot: the open one, or a new one made by `make`.
template <class W, class Make>
W* implicitInstance(Make make) {
    return implicitInstance(instanceSlot<W>(), make);
}

// A window (Base is a QDialog or another widget) that fills itself in, Event_Open, the first time it
// is shown, before Base's own handling of the show.
template <class Base>
class OpenOnFirstShow : public Base {
  protected:
    using Base::Base;
    virtual void Event_Open() = 0;
    void showEvent(QShowEvent* event) override {
        if (!geopend_) {
            geopend_ = true;
            Event_Open();
        }
        Base::showEvent(event);
    }

  private:
    bool geopend_ = false;
};

}  // namespace windows
