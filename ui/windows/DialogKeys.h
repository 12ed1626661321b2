#pragma once

#include <QString>

class QEvent;
class QKeyEvent;

// Key habits of the small dialogs: Return confirms where a window says so, Escape never cancels.

// A press of Return or Enter (the one of the keypad).
bool isReturnPress(QEvent* event);
// True, with the key taken, for Escape, which a QDialog would turn into a cancel.
bool ignoreDialogKey(QKeyEvent* event);
// The text with every line break (CR, LF, and Qt's line and paragraph separators) removed.
QString withoutLineBreaks(QString text);
