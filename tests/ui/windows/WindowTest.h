#pragma once

#include "settings/Language.h"
#include "tests/support/KastrelTest.h"
#include "ui/windows/WindowSupport.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Window tests: the interface texts of the built language database, and a stand-in main window
// at a known place for the windows that centre themselves over it.
class WindowTest : public KastrelTest {
protected:
    void SetUp() override {
        KastrelTest::SetUp();
        qputenv("KASTREL_RESOURCES_DIR", KASTREL_BUILT_RESOURCES);
        setLanguage("NL");
        main = std::make_unique<QWidget>();
        main->setGeometry(100, 50, 833, 571);
        windows::setMainWindow(main.get());
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != main.get()) w->close();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        windows::setMainWindow(nullptr);
        main.reset();
        KastrelTest::TearDown();
    }

    static void setLanguage(const char* code) {
        ASSERT_TRUE(Conversie::LaadTaalTeksten(QString::fromLatin1(code))) << code;
        Conversie::sTaalCode = QString::fromLatin1(code);
    }

    // Runs a modal dialog; `act` runs once the dialog's own loop is going and must end it (or
    // leave it to `close` afterwards, which then closes it with its close box). Returns exec's code.
    static int runModal(QDialog* dialog, const std::function<void(QDialog*)>& act) {
        QTimer::singleShot(0, dialog, [dialog, act] {
            act(dialog);
            if (dialog->isVisible()) dialog->close();
        });
        return dialog->exec();
    }

    // Lets deferred deletions of closed windows happen.
    static void settle() {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<QWidget> main;
};
