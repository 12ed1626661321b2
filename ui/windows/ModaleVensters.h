#pragma once

class QDialog;
class QKeyEvent;
class QWidget;

// The shape the account, IBAN and list windows share: a movable dialog of fixed size with only a
// close box, destroyed when it closes, in which neither Return nor Escape presses a button.
void richtVensterIn(QDialog* venster);
// True for Escape, which these windows do not turn into a close.
bool isEscape(const QKeyEvent* event);
// Centres the window over the main window: left and top in floating point, truncated toward zero.
void plaatsOverHoofdscherm(QWidget* venster);
