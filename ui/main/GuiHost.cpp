/*
 * Puts the questions and progress of long-running work on the screen. `GuiHost` forwards questions
 * to the `Dialogs` it was given and keeps only a reference, so that object must outlive it.
 */
#include "ui/main/GuiHost.h"

#include "ui/main/Hoofdscherm.h"
#include "ui/main/WindowOpeners.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

int WidgetDialogs::message(const QString& text, const QStringList& buttons, const QString& title) {
    QMessageBox box(Hoofdscherm::Instance());
    box.setWindowTitle(title.isEmpty() ? QStringLiteral("Kastrel") : title);
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    QList<QAbstractButton*> knoppen;
    const QStringList teksten = buttons.isEmpty() ? QStringList{QStringLiteral("OK")} : buttons;
    for (const QString& tekst : teksten) knoppen << box.addButton(tekst, QMessageBox::AcceptRole);
    // Enter chooses the first button and Escape the last, so callers put the cancelling answer
    // last.
    box.setDefaultButton(qobject_cast<QPushButton*>(knoppen.first()));
    box.setEscapeButton(knoppen.last());
    box.exec();
    // Of three buttons the second gives 1. If the clicked button is not in the list, the answer is
    // the last index, 2, the same as for Escape.
    const qsizetype gekozen = knoppen.indexOf(box.clickedButton());
    return gekozen < 0 ? int(knoppen.size() - 1) : int(gekozen);
}

bool WidgetDialogs::askAccount(QString& account, QString& currency) {
    return askOwnAccount(Hoofdscherm::Instance(), account, currency);
}

GuiHost::GuiHost(Dialogs& dialogs) : dialogs_(dialogs) { sinds_.start(); }

int GuiHost::message(const QString& text, const QStringList& buttons, const QString& title) {
    return dialogs_.message(text, buttons, title);
}

bool GuiHost::askAccount(QString& account, QString& currency) { return dialogs_.askAccount(account, currency); }

void GuiHost::progress(const QString& text) {
    if (Hoofdscherm* venster = Hoofdscherm::Instance()) venster->LBvoortgang()->setText(text);
}

void GuiHost::yieldPoint() {
    if (sinds_.elapsed() < 50) return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Restarted after the events, so the time spent on them does not count towards the next
    // interval.
    sinds_.restart();
}
