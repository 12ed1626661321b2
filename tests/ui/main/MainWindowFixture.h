#pragma once

#include "core/Conversie.h"
#include "core/StatementHeader.h"
#include "settings/IniFile.h"
#include "settings/Language.h"
#include "settings/SettingsFolder.h"
#include "tests/support/KastrelTest.h"
#include "tests/support/TempDir.h"
#include "ui/main/Hoofdscherm.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QEventLoop>
#include <QMenu>
#include <QStringList>
#include <QTimer>
#include <QtGlobal>

#include <memory>
#include <ostream>

// Texts in test messages as text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// A main window for each test, on the language database of the build and a settings folder of the
// test's own; the window is made on first use of window() and destroyed after the test.
class MainWindowTest : public KastrelTest {
protected:
    void SetUp() override {
        KastrelTest::SetUp();
        // Closing a test's window must not end the event loops of later tests.
        QGuiApplication::setQuitOnLastWindowClosed(false);
        qputenv("KASTREL_RESOURCES_DIR", KASTREL_BUILT_RESOURCES);
        qputenv("KASTREL_SETTINGS_DIR", dir.root().toUtf8());
        Conversie::sProgrammaVersie = QStringLiteral("2.09");
        Conversie::sProgrammaNaam = QStringLiteral("Kastrel");
        Conversie::sTaalCode = QStringLiteral("NL");
        Conversie::iMT940soort = 5;
        // The version check of the start-up asks this machine, where nothing listens, never the internet.
        settings.setIni(1, QStringLiteral("UPDATESERVER"), QStringLiteral("http://127.0.0.1:1"));
    }
    void TearDown() override {
        delete Hoofdscherm::Instance();
        qunsetenv("KASTREL_RESOURCES_DIR");
        qunsetenv("KASTREL_SETTINGS_DIR");
        KastrelTest::TearDown();
    }

    Hoofdscherm& window() { return *Hoofdscherm::ImplicitInstance(); }
    // The window after its start-up (Event_Open runs from the first show).
    Hoofdscherm& openWindow() {
        window().show();
        return window();
    }

    // Loads a settings file of the given [Algemeen] lines into memory.
    void settingsFile(const QByteArray& lines) {
        const QString pad = dir.write(QStringLiteral("kastrel.ini"), "[Algemeen]\r\n" + lines);
        ASSERT_FALSE(pad.isEmpty());
        Conversie::INIladen(pad);
    }

    QAction* item(const char* naam) { return window().menuItem(QString::fromLatin1(naam)); }

    // The names of the items of the whole menu bar that carry a checkmark.
    QStringList checkedItems() {
        QStringList namen;
        for (QAction* a : window().menuWidget()->findChildren<QAction*>())
            if (a->isChecked()) namen << a->objectName();
        namen.sort();
        return namen;
    }

    // Runs the event loop for a while.
    static void wait(int ms) {
        QEventLoop lus;
        QTimer::singleShot(ms, &lus, &QEventLoop::quit);
        lus.exec();
    }

    static QString tekst(int nummer) { return Conversie::sTaalTeksten[nummer]; }

    TempDir dir;
};
