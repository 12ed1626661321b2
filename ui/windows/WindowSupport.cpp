/*
 * Keeps the main window's pointer for the windows that place themselves over it, and gives them
 * interface texts and button settings.
 */
#include "ui/windows/WindowSupport.h"

#include "core/Conversie.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

namespace windows {

namespace {
QPointer<QWidget>& mainWindow() {
    static QPointer<QWidget> main;
    return main;
}
}  // namespace

void setMainWindow(QWidget* main) { mainWindow() = main; }

QRect mainWindowGeometry() {
    // A main window that has been destroyed counts as none, because the QPointer is then null.
    if (QWidget* main = mainWindow()) return main->geometry();
    if (QScreen* screen = QGuiApplication::primaryScreen()) return screen->availableGeometry();
    return {};
}

QString tekst(int n) { return Conversie::sTaalTeksten[n]; }

void noAutoDefault(QWidget* root) {
    for (QPushButton* b : root->findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

}  // namespace windows
