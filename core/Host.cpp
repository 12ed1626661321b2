/*
 * Hands out the installed host, or a silent one that answers at once when none is set, and
 * implements the recording host, which notes what it is asked and replays queued answers.
 */
#include "core/Host.h"

#include "core/RecordingHost.h"

namespace {
class SilentHost : public Host {
public:
    int message(const QString&, const QStringList&, const QString&) override { return 0; }
    bool askAccount(QString&, QString&) override { return false; }
    void progress(const QString&) override {}
    void yieldPoint() override {}
};

SilentHost silentHost;
Host* currentHost = nullptr;
}  // namespace

Host& host() { return currentHost ? *currentHost : silentHost; }
// The pointer is not owned: the host must outlive its use, and nullptr brings the silent one back.
void setHost(Host* h) { currentHost = h; }

int RecordingHost::message(const QString& text, const QStringList& buttons, const QString& title) {
    messages.push_back({text, buttons, title});
    if (buttonAnswers.empty()) return 0;
    int answer = buttonAnswers.front();
    buttonAnswers.pop_front();
    return answer;
}

bool RecordingHost::askAccount(QString& account, QString& currency) {
    ++accountRequests;
    // The request is counted even when no answer is left; the caller's strings then stay
    // untouched.
    if (accountAnswers.empty()) return false;
    account = accountAnswers.front().account;
    currency = accountAnswers.front().currency;
    accountAnswers.pop_front();
    return true;
}

void RecordingHost::progress(const QString& text) { progressTexts << text; }
void RecordingHost::yieldPoint() { ++yields; }
