#pragma once

#include "core/Host.h"

#include <QElapsedTimer>

class QWidget;

// The modal questions of the window road. The program answers them with real dialogs; tests answer
// from a table, so that nothing blocks.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A message with up to three buttons (none: one OK button); the index of the button chosen.
    virtual int message(const QString& text, const QStringList& buttons, const QString& title) = 0;
    // The account window of an import: own account and currency; false when none was given.
    virtual bool askAccount(QString& account, QString& currency) = 0;
};

// Message boxes over the main window and the account window.
class WidgetDialogs : public Dialogs {
public:
    int message(const QString& text, const QStringList& buttons, const QString& title) override;
    bool askAccount(QString& account, QString& currency) override;
};

// The host of the window road: questions go to the dialogs, progress to the main window's progress
// line, and long loops let the window repaint (without user input) at most every 50 ms.
class GuiHost : public Host {
public:
    explicit GuiHost(Dialogs& dialogs);
    int message(const QString& text, const QStringList& buttons, const QString& title) override;
    bool askAccount(QString& account, QString& currency) override;
    void progress(const QString& text) override;
    void yieldPoint() override;

private:
    Dialogs& dialogs_;
    QElapsedTimer sinds_;
};
