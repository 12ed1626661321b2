#pragma once

#include "platform/gui/UrlOpener.h"

#include <QList>
#include <QUrl>

// Records the addresses the program opens instead of starting a browser or mail program; installed
// for the lifetime of the object.
class FakeUrlOpener : public platform::UrlOpener {
public:
    FakeUrlOpener() { platform::setUrlOpener(this); }
    ~FakeUrlOpener() override { platform::setUrlOpener(nullptr); }
    FakeUrlOpener(const FakeUrlOpener&) = delete;
    FakeUrlOpener& operator=(const FakeUrlOpener&) = delete;

    bool open(const QUrl& url) override {
        opened << url;
        return answer;
    }

    QList<QUrl> opened;
    bool answer = true;
};
