#pragma once

#include <QString>
#include <QStringList>

// What the engines may ask of a person. The GUI answers with dialogs, batch mode from the command
// line (never blocking), and the tests from a script.
class Host {
public:
    virtual ~Host() = default;

    // Shows a message with up to three buttons (none given: one OK button); returns the index of
    // the button chosen.
    virtual int message(const QString& text, const QStringList& buttons = {}, const QString& title = {}) = 0;
    // Asks for the own account and currency; false when the person gives none.
    virtual bool askAccount(QString& account, QString& currency) = 0;
    // Progress text of a long run (the main window's progress label).
    virtual void progress(const QString& text) = 0;
    // Called now and then inside long loops; never re-enters the running command.
    virtual void yieldPoint() = 0;
};

// The host in use. Without one installed, a silent host that answers the first button and gives no
// account serves.
Host& host();
void setHost(Host* host);
