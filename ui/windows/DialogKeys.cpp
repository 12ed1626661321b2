/*
 * Small helpers that dialogs share for filtering keys and cleaning text.
 */
#include "ui/windows/DialogKeys.h"

#include <QKeyEvent>

bool isReturnPress(QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    // The cast is valid only after the type check above.
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool ignoreDialogKey(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape) return false;
    event->accept();
    return true;
}

// Breaks are dropped without a space in their place: "a", CR, LF, "b" becomes "ab".
QString withoutLineBreaks(QString text) {
    text.removeIf([](QChar c) {
        return c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
    return text;
}
