/*
 * Shows an update notice as an independent window with one button that opens the download page and
 * one that closes it. ImplicitInstance is the way in, and the constructor fills in the texts and
 * shows the window itself, so callers need not call show.
 */
#include "ui/windows/Updatebeschikbaar.h"

#include "ui_Updatebeschikbaar.h"

#include "platform/gui/UrlOpener.h"
#include "ui/support/ServiceAddresses.h"
#include "ui/windows/WindowSupport.h"

namespace {
// Becomes null by itself once closing has destroyed the window.
QPointer<Updatebeschikbaar>& instance() {
    static QPointer<Updatebeschikbaar> open;
    return open;
}
}  // namespace

Updatebeschikbaar* Updatebeschikbaar::ImplicitInstance() {
    return windows::implicitInstance(instance(), [] { return new Updatebeschikbaar; });
}

Updatebeschikbaar::Updatebeschikbaar() : ui(std::make_unique<Ui::Updatebeschikbaar>()) {
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing this window does not count towards Qt's quit when the last window closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    connect(ui->Button1, &QPushButton::clicked, this, &Updatebeschikbaar::Button1_Action);
    connect(ui->Button2, &QPushButton::clicked, this, &Updatebeschikbaar::Button2_Action);
    Event_Open();
    show();
}

Updatebeschikbaar::~Updatebeschikbaar() = default;

QLabel* Updatebeschikbaar::Label1() const { return ui->Label1; }
QPushButton* Updatebeschikbaar::Button1() const { return ui->Button1; }
QPushButton* Updatebeschikbaar::Button2() const { return ui->Button2; }
QPlainTextEdit* Updatebeschikbaar::TAupdate() const { return ui->TAupdate; }

void Updatebeschikbaar::Event_Open() {
    setWindowTitle(windows::tekst(164));
    ui->Label1->setText(windows::tekst(165));
    ui->Button1->setText(windows::tekst(166));
    ui->Button2->setText(windows::tekst(103));
}

// The notice stays open after the page is requested; only a close destroys it.
void Updatebeschikbaar::Button1_Action() { platform::openUrl(Adressen::downloadPagina()); }

void Updatebeschikbaar::Button2_Action() { close(); }
