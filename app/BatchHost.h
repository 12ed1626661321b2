#pragma once

#include "core/Host.h"

#include <QTextStream>

// The host of a batch run: it never blocks and never opens a window. Every message goes to
// standard error with its own line breaks and its other control characters written out; a question
// takes its first answer; no account is asked for (the importers take the one of the command line).
class BatchHost : public Host {
public:
    explicit BatchHost(FILE* uit = stderr);
    int message(const QString& text, const QStringList& buttons, const QString& title) override;
    bool askAccount(QString& account, QString& currency) override;
    void progress(const QString&) override {}
    void yieldPoint() override {}

    void line(const QString& text);
    // Whether message() has already shown this text (the error log often holds it too).
    bool shown(const QString& text) const { return shown_.contains(text); }

private:
    QTextStream uit_;
    QStringList shown_;
};
