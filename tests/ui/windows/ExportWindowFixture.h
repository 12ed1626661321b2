#pragma once

#include "core/Conversie.h"
#include "core/Rij.h"
#include "import/LeesBankbestand.h"
#include "settings/ApiConnections.h"
#include "settings/IniFile.h"
#include "settings/Language.h"
#include "tests/settings/SettingsDbFixture.h"
#include "tests/support/FakeHttpServer.h"
#include "ui/windows/WindowAPIexport.h"
#include "ui/windows/TaggedRowsModel.h"
#include "ui/windows/WindowMakeAPIconnections.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTimer>

#include <functional>
#include <utility>

// The export windows on a temporary settings database, in Dutch, with Moneybird played by a
// loopback fake.
class ExportWindowTest : public SettingsDbTest {
protected:
    void SetUp() override {
        SettingsDbTest::SetUp();
        qputenv("KASTREL_RESOURCES_DIR", KASTREL_BUILT_RESOURCES);
        ASSERT_TRUE(Conversie::LaadTaalTeksten(QStringLiteral("NL")));
        ASSERT_TRUE(server.listening());
        ASSERT_TRUE(Conversie::INIschrijf(QStringLiteral("MONEYBIRDHOST"), 1, server.url().toString(), false));
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets()) delete w;
        qunsetenv("KASTREL_RESOURCES_DIR");
        SettingsDbTest::TearDown();
    }

    // Opens the export window over a main window at `main`, as the opener does (without blocking).
    WindowAPIexport* open(const QString& dialoogTekst = {}, const QRect& main = QRect(100, 50, 1000, 700)) {
        Conversie::sDialoogTekst = dialoogTekst;
        WindowAPIexport* w = WindowAPIexport::ImplicitInstance();
        w->setHoofdscherm(main);
        w->show();
        return w;
    }

    // Runs `f` on the new-connection window while BUTaddConnection waits for it, then closes it if
    // it is still open, so that the modal wait always ends.
    void addConnection(WindowAPIexport* w, const std::function<void(WindowMakeAPIconnections*)>& f) {
        QTimer::singleShot(0, [f] {
            QPointer<WindowMakeAPIconnections> nw = WindowMakeAPIconnections::ImplicitInstance();
            f(nw);
            if (nw && nw->isVisible()) nw->reject();
        });
        w->BUTaddConnection()->click();
    }

    qint64 store(const QString& name, const QString& type = QStringLiteral("Moneybird"),
                 const QString& token = QStringLiteral("mb-key")) {
        SqlDb db = Conversie::OpenDatabase();
        db.prepare("INSERT INTO APIconnecties VALUES (?, ?, ?, '', '', '')").bind(1, name).bind(2, type).bind(3, token).run();
        return db.lastInsertRowId();
    }

    static QStringList column(const QTableView* list, int c = 0) {
        QStringList out;
        for (int r = 0; r < list->model()->rowCount(); ++r) out << list->model()->index(r, c).data().toString();
        return out;
    }
    static QVariant tag(const QTableView* list, int r) { return list->model()->index(r, 0).data(Qt::UserRole); }

    QStringList messages() const {
        QStringList out;
        for (const auto& m : recorder.messages) out << m.text;
        return out;
    }
    int posts() const {
        int n = 0;
        for (const auto& r : server.requests()) n += r.method == "POST";
        return n;
    }

    // Three transactions: booked on 3, 1 and 2 January 2024.
    static void threeTransactions() {
        const char* rows[][6] = {
            {"240103", "0,00", "D", "", "Nul", ""},
            {"240101", "12,50", "D", "", "Huur januari", ""},
            {"240102", "1250,00", "C", "", "Omzet", ""},
        };
        for (int i = 0; i < 3; ++i) {
            Conversie::sDatum.set(i + 1, QString::fromUtf8(rows[i][0]));
            Conversie::ZetBedragEnTeken(i + 1, QString::fromUtf8(rows[i][1]), QString::fromUtf8(rows[i][2]));
            Conversie::sNaam.set(i + 1, QString::fromUtf8(rows[i][3]));
            Conversie::sOmschr.set(i + 1, QString::fromUtf8(rows[i][4]));
            Conversie::sTegrek.set(i + 1, QString::fromUtf8(rows[i][5]));
        }
        Conversie::iAantalTransacties = 3;
    }

    static FakeHttpServer::Answer json(int status, const QByteArray& body, int delayMs = 0) {
        return {status, {{"Content-Type", "application/json"}}, body, delayMs};
    }
    static QByteArray twoAdministrations() {
        return R"([{"id":"111","name":"Eerste BV"},{"id":"222","name":"Tweede BV"}])";
    }
    static QByteArray twoAccounts() {
        return R"([{"id":"901","identifier":"NL91ABNA0417164300"},{"id":"902","identifier":"NL20INGB0001234567"}])";
    }

    // Runs `f` with every message shown in a real message box, as the program's window shows it.
    // The box is closed once it shows; the result is the text of the first box and the time from
    // the start of `f` until it showed (-1 when none did).
    std::pair<QString, qint64> firstBox(const std::function<void()>& f) {
        struct BoxHost : RecordingHost {
            int message(const QString& text, const QStringList& buttons, const QString& title) override {
                RecordingHost::message(text, buttons, title);
                QMessageBox box;
                box.setTextFormat(Qt::PlainText);
                box.setText(text);
                box.exec();
                return 0;
            }
        } boxes;
        setHost(&boxes);
        QElapsedTimer sinds;
        std::pair<QString, qint64> eerste{QString(), -1};
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            if (eerste.second < 0) eerste = {box->text(), sinds.elapsed()};
            box->reject();
        });
        poll.start();
        sinds.start();
        f();
        poll.stop();
        setHost(&recorder);
        return eerste;
    }

    FakeHttpServer server;
};
