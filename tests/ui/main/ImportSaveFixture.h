#pragma once

#include "bankdefs/StandaardBankdefinities.h"
#include "bankdefs/Upgrade.h"
#include "core/ErrorLog.h"
#include "settings/BankAccDetails.h"
#include "settings/SettingsDatabase.h"
#include "tests/support/FakeProgramStarter.h"
#include "tests/ui/main/MainWindowFixture.h"
#include "ui/main/FileDialogs.h"
#include "ui/main/WindowOpeners.h"
#include "ui/windows/WindowSHOWerror.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <deque>

// File dialogs answered from a script; every question is recorded with the state of the select
// button at that moment.
class ScriptedFileDialogs : public FileDialogs {
public:
    struct Question {
        QString title;
        QStringList types;  // the open dialog's one filter, or the save dialog's types in order
        QString folder;
        QString name;
        bool selectButtonEnabled = true;
    };

    QString openFile(const QString& title, const QString& filter, const QString& folder) override {
        opens.push_back({title, {filter}, folder, {}, selectButtonEnabled()});
        return next(openAnswers);
    }
    QString saveFile(const QString& title, const QStringList& types, const QString& folder,
                     const QString& name) override {
        saves.push_back({title, types, folder, name, selectButtonEnabled()});
        return next(saveAnswers);
    }

    std::vector<Question> opens, saves;
    std::deque<QString> openAnswers, saveAnswers;  // an empty queue cancels

private:
    static QString next(std::deque<QString>& answers) {
        if (answers.empty()) return {};
        QString a = answers.front();
        answers.pop_front();
        return a;
    }
    static bool selectButtonEnabled() {
        Hoofdscherm* w = Hoofdscherm::Instance();
        return w && w->Bimpselectbestand()->isEnabled();
    }
};

// The main window's open and save road on a settings folder and database of the test's own, the
// built-in bank definitions, scripted file dialogs and a recorded editor start. An error window that
// opens is read and closed at once, so that no test waits on it.
class ImportSaveTest : public MainWindowTest {
protected:
    struct ErrorWindow {
        QString title;
        QString text;
    };

    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(Conversie::ZetDatabaseSleutel(dir.root()));
        ASSERT_TRUE(Conversie::MaakDatabase());
        ASSERT_TRUE(Conversie::VulStandaardStuurcodes());
        Upgrade::VoegStandaardToe();
        ASSERT_GT(Conversie::iAantalStuurcodes, 100);
        qputenv("KASTREL_EDITOR", "teksteditor");
        setFileDialogs(&dialogs);
        watcher.setInterval(10);
        QObject::connect(&watcher, &QTimer::timeout, [this] {
            if (auto* w = qobject_cast<WindowSHOWerror*>(QApplication::activeModalWidget())) {
                errorWindows.push_back({w->windowTitle(), w->TAerrorMessage()->toPlainText()});
                w->PBok()->click();
            }
        });
        watcher.start();
    }
    void TearDown() override {
        watcher.stop();
        setFileDialogs(nullptr);
        qunsetenv("KASTREL_EDITOR");
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainWindowTest::TearDown();
    }

    static QString fixture(const char* name) {
        return QDir(QStringLiteral(KASTREL_FIXTURES)).filePath(QString::fromLatin1(name));
    }

    // Opens a fixture through the select button.
    void open(const char* name) {
        dialogs.openAnswers.push_back(fixture(name));
        openWindow().Bimpselectbestand()->click();
    }

    static void storeAccount(const char* rekening, double saldo, const char* opties, const char* eind) {
        BankAccDetails a;
        a.Bankrekening = QString::fromLatin1(rekening);
        a.Saldo = saldo;
        a.Opties = QString::fromLatin1(opties);
        a.Begindatum = QStringLiteral("231201");
        a.Einddatum = QString::fromLatin1(eind);
        a.Valuta = QStringLiteral("EUR");
        ASSERT_TRUE(a.ADDBank());
    }

    static BankAccDetails stored(const char* rekening) {
        BankAccDetails a;
        a.Bankrekening = QString::fromLatin1(rekening);
        EXPECT_TRUE(a.GETBank());
        return a;
    }

    QStringList messages() const {
        QStringList uit;
        for (const auto& m : recorder.messages) uit << m.text;
        return uit;
    }

    // The enabled state of the four controls that need an imported statement.
    bool saveControls(bool enabled) {
        Hoofdscherm& w = window();
        return w.ButOpslaanAls()->isEnabled() == enabled && w.BBinfo()->isEnabled() == enabled &&
               w.MT940OpslaanAlsToolStripMenuItem()->isEnabled() == enabled && w.butToonTrans()->isEnabled() == enabled;
    }

    ScriptedFileDialogs dialogs;
    FakeProgramStarter editor;
    QTimer watcher;
    std::vector<ErrorWindow> errorWindows;
};
