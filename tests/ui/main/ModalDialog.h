#pragma once

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <functional>

// Runs `open`, which shows a modal dialog of type D and returns when it closes. Once the dialog shows
// (and has had `settle` ms to fill itself) `look` gets it; then the dialog is cancelled. False when no
// such dialog showed.
template <class D>
bool whileModal(const std::function<void()>& open, const std::function<void(D&)>& look, int settle = 200) {
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!dialog || seen) return;
        seen = true;
        poll.stop();
        QTest::qWait(settle);
        look(*dialog);
        dialog->reject();
    });
    poll.start();
    open();
    poll.stop();
    return seen;
}
