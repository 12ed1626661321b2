#pragma once

#include "core/Host.h"

#include <deque>
#include <vector>

// A host for tests: records everything asked and answers from queues filled by the test.
class RecordingHost : public Host {
public:
    struct Message {
        QString text;
        QStringList buttons;
        QString title;
    };
    struct Account {
        QString account;
        QString currency;
    };

    int message(const QString& text, const QStringList& buttons, const QString& title) override;
    bool askAccount(QString& account, QString& currency) override;
    void progress(const QString& text) override;
    void yieldPoint() override;

    std::vector<Message> messages;
    QStringList progressTexts;
    int accountRequests = 0;
    int yields = 0;

    std::deque<int> buttonAnswers;       // empty: the first button
    std::deque<Account> accountAnswers;  // empty: no account given
};
