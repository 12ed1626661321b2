/*
 * Asks the user for a login code and supplies that question to ExactOnlineAPI as a hook. VraagCode
 * runs the window modally and returns the global sDialoogTekst, which BUTok_Pressed fills from the
 * code field. The field can be typed in or filled from the clipboard. InstalleerExactLogin ties it
 * together: one hook opens the login address, the other calls VraagCode.
 */
#include "ui/windows/WindowGetCodeExact.h"

#include "core/Host.h"
#include "export/ExactOnlineAPI.h"
#include "import/LeesBankbestand.h"
#include "platform/gui/UrlOpener.h"
#include "ui_WindowGetCodeExact.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>

namespace {
QPointer<WindowGetCodeExact> instance;
}

WindowGetCodeExact* WindowGetCodeExact::ImplicitInstance() {
    if (!instance) instance = new WindowGetCodeExact();
    return instance;
}

QString WindowGetCodeExact::VraagCode() {
    // Closing without OK writes nothing, so a text left from earlier use would otherwise be
    // returned as the code.
    Conversie::sDialoogTekst.clear();
    ImplicitInstance()->exec();
    return Conversie::sDialoogTekst;
}

WindowGetCodeExact::WindowGetCodeExact() : ui(std::make_unique<Ui::WindowGetCodeExact>()) {
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // A closed window is on its way out: the next opening makes a new one.
    connect(this, &QDialog::finished, this, [this] {
        // The comparison keeps an older window that finishes late from clearing the pointer to a
        // newer one.
        if (instance == this) instance = nullptr;
    });
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    ui->TAcode->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; color: black; }"));
    connect(ui->BUTok, &QPushButton::clicked, this, &WindowGetCodeExact::BUTok_Pressed);
    connect(ui->BUplakken, &QPushButton::clicked, this, &WindowGetCodeExact::BUplakken_Pressed);
}

WindowGetCodeExact::~WindowGetCodeExact() = default;

QPlainTextEdit* WindowGetCodeExact::TAcode() const { return ui->TAcode; }
QLabel* WindowGetCodeExact::LBcode() const { return ui->LBcode; }
QPushButton* WindowGetCodeExact::BUTok() const { return ui->BUTok; }
QPushButton* WindowGetCodeExact::BUplakken() const { return ui->BUplakken; }

void WindowGetCodeExact::BUTok_Pressed() {
    Conversie::sDialoogTekst = ui->TAcode->toPlainText();
    accept();
}

void WindowGetCodeExact::BUplakken_Pressed() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // The clipboard may hold no data, or only something like an image; the field then keeps what
    // it had.
    if (!data || !data->hasText() || data->text().isEmpty()) {
        host().message(QStringLiteral("Er is geen tekst in het klembord."));
        return;
    }
    // Replaces the whole field, so pasting twice does not join two codes.
    ui->TAcode->setPlainText(data->text());
}

void WindowGetCodeExact::keyPressEvent(QKeyEvent* event) {
    // Escape does not close the window.
    if (event->key() == Qt::Key_Escape) {
        // Accepting marks the key as handled, so it does not travel on to a parent widget;
        // returning skips QDialog's own reject.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void InstalleerExactLogin() {
    // The second hook blocks until the window is closed and gives an empty text when there was no
    // OK.
    ExactOnlineAPI::setLoginHooks([](const QUrl& adres) { platform::openUrl(adres); },
                                  [] { return WindowGetCodeExact::VraagCode(); });
}
