/*
 * Gives dialogs a shared fixed-size frame, recognises the Escape key and centres a window over the
 * main window.
 */
#include "ui/windows/ModaleVensters.h"

#include "ui/support/WindowPlacement.h"
#include "ui/windows/WindowSupport.h"

#include <QDialog>
#include <QKeyEvent>

void richtVensterIn(QDialog* venster) {
    venster->setAttribute(Qt::WA_DeleteOnClose);
    venster->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Freezes the size of this moment, so the dialog must have its final size before
    // richtVensterIn is called.
    venster->setFixedSize(venster->size());
    venster->setSizeGripEnabled(false);
    windows::noAutoDefault(venster);
}

bool isEscape(const QKeyEvent* event) { return event->key() == Qt::Key_Escape; }

void plaatsOverHoofdscherm(QWidget* venster) {
    venster->move(centredOver(windows::mainWindowGeometry(), venster->size()));
}
