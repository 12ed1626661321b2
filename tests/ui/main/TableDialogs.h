#pragma once

#include "ui/main/GuiHost.h"

#include <QList>
#include <QStringList>

// Dialogs answered from a table: a message whose text contains a row's key gets that row's button;
// every question is recorded.
class TableDialogs : public Dialogs {
public:
    struct Answer {
        QString textContains;
        int button;
    };
    struct Account {
        QString account;
        QString currency;
        bool given;
    };

    int message(const QString& text, const QStringList& buttons, const QString& title) override {
        asked << text;
        Q_UNUSED(buttons)
        Q_UNUSED(title)
        for (const Answer& a : answers)
            if (text.contains(a.textContains)) return a.button;
        return 0;
    }
    bool askAccount(QString& account, QString& currency) override {
        ++accountQuestions;
        account = accountAnswer.account;
        currency = accountAnswer.currency;
        return accountAnswer.given;
    }

    QList<Answer> answers;
    Account accountAnswer{QString(), QString(), false};
    QStringList asked;
    int accountQuestions = 0;
};
