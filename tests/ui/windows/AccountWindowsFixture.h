#pragma once

#include "settings/BankAccDetails.h"
#include "settings/Language.h"
#include "tests/settings/SettingsDbFixture.h"
#include "tests/support/Screenshot.h"
#include "ui/windows/WindowSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

// Window tests on a fresh encrypted settings database, with the interface texts of the built
// language database and a stand-in main window at a known place.
class AccountWindowsTest : public SettingsDbTest {
protected:
    void SetUp() override {
        SettingsDbTest::SetUp();
        qputenv("KASTREL_RESOURCES_DIR", KASTREL_BUILT_RESOURCES);
        setLanguage("NL");
        main = std::make_unique<QWidget>();
        main->setGeometry(100, 50, 1000, 700);
        windows::setMainWindow(main.get());
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != main.get() && w->isVisible()) w->close();
        settle();
        windows::setMainWindow(nullptr);
        main.reset();
        qunsetenv("KASTREL_RESOURCES_DIR");
        SettingsDbTest::TearDown();
    }

    static void setLanguage(const char* code) {
        ASSERT_TRUE(Conversie::LaadTaalTeksten(QString::fromLatin1(code))) << code;
        Conversie::sTaalCode = QString::fromLatin1(code);
    }

    static void storeAccount(const QString& rekening, double saldo, const QString& valuta,
                             const QString& begin = QStringLiteral("240101"),
                             const QString& eind = QStringLiteral("240131")) {
        BankAccDetails a;
        a.Bankrekening = rekening;
        a.Saldo = saldo;
        a.Valuta = valuta;
        a.Begindatum = begin;
        a.Einddatum = eind;
        ASSERT_TRUE(a.ADDBank());
    }

    // Runs a modal window; `act` runs once its own loop is going. A window still open afterwards
    // is closed with its close box. Returns exec's result.
    static int runModal(QDialog* dialog, const std::function<void(QDialog*)>& act) {
        QPointer<QDialog> guard(dialog);
        QTimer::singleShot(0, dialog, [guard, act] {
            act(guard);
            if (guard && guard->isVisible()) guard->close();
        });
        return dialog->exec();
    }
    // Answers the next modal window that opens on top (a nested question) with `act`; a window still
    // open afterwards is closed with its close box.
    static void answerNextModal(const std::function<void(QDialog*)>& act) {
        QTimer::singleShot(0, [act] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            act(dialog);
            if (dialog->isVisible()) dialog->close();
        });
    }

    static void settle() {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Every caption of a single-line control fits its control in the current language.
    static void expectTextsFit(QWidget* window) {
        for (QWidget* w : window->findChildren<QWidget*>()) {
            QString text;
            int room = 0;
            if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap()) {
                text = l->text();
                room = l->contentsRect().width();
            } else if (auto* b = qobject_cast<QPushButton*>(w)) {
                text = b->text();
                room = b->width() - 8;
            } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
                text = c->text();
                room = c->width() - 22;
            } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
                text = g->title();
                room = g->width() - 16;
            }
            if (text.isEmpty()) continue;
            EXPECT_LE(w->fontMetrics().horizontalAdvance(text), room)
                << w->objectName().toStdString() << ": " << text.toStdString();
        }
        for (QLabel* l : window->findChildren<QLabel*>()) {
            if (!l->wordWrap()) continue;
            EXPECT_LE(l->heightForWidth(l->contentsRect().width()), l->contentsRect().height())
                << l->objectName().toStdString() << ": " << l->text().toStdString();
        }
    }

    std::unique_ptr<QWidget> main;
};
