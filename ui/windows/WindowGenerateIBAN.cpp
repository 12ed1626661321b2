/*
 * Turns a typed number into an IBAN and returns it through the global sSelectieResultaat. That
 * global is kGeannuleerd from opening on, and only PBok_Action replaces it, with the text of the
 * result field. Generating and confirming are separate steps: PBgenereer_Action fills the result
 * field and leaves the window open, so the user can try several numbers before OK.
 */
#include "ui/windows/WindowGenerateIBAN.h"

#include "ui_WindowGenerateIBAN.h"

#include "banking/IBANclass.h"
#include "core/Conversie.h"
#include "ui/support/DialogHandover.h"
#include "ui/windows/ModaleVensters.h"
#include "ui/windows/WindowSupport.h"

#include <QKeyEvent>

using namespace Conversie;

WindowGenerateIBAN* WindowGenerateIBAN::ImplicitInstance() {
    return windows::implicitInstance<WindowGenerateIBAN>([] { return new WindowGenerateIBAN; });
}

WindowGenerateIBAN::WindowGenerateIBAN() : ui(std::make_unique<Ui::WindowGenerateIBAN>()) {
    ui->setupUi(this);
    richtVensterIn(this);
    connect(ui->PBgenereer, &QPushButton::clicked, this, &WindowGenerateIBAN::PBgenereer_Action);
    connect(ui->PBok, &QPushButton::clicked, this, &WindowGenerateIBAN::PBok_Action);
    connect(ui->PBannuleren, &QPushButton::clicked, this, &WindowGenerateIBAN::PBannuleren_Action);
}

WindowGenerateIBAN::~WindowGenerateIBAN() = default;

QLabel* WindowGenerateIBAN::LBuitleg() const { return ui->LBuitleg; }
QLabel* WindowGenerateIBAN::LBgetal() const { return ui->LBgetal; }
QLineEdit* WindowGenerateIBAN::TFnummer() const { return ui->TFnummer; }
QPushButton* WindowGenerateIBAN::PBgenereer() const { return ui->PBgenereer; }
QLineEdit* WindowGenerateIBAN::TFuitkomst() const { return ui->TFuitkomst; }
QPushButton* WindowGenerateIBAN::PBok() const { return ui->PBok; }
QPushButton* WindowGenerateIBAN::PBannuleren() const { return ui->PBannuleren; }

void WindowGenerateIBAN::keyPressEvent(QKeyEvent* event) {
    // Dropped here because QDialog would otherwise reject the window on Escape.
    if (isEscape(event)) return;
    QDialog::keyPressEvent(event);
}

void WindowGenerateIBAN::Event_Open() {
    // The close box runs none of the button handlers, so the cancelled result has to be in place
    // before the user can close the window.
    sSelectieResultaat = kGeannuleerd;
    ui->PBok->setText(sTaalTeksten[102]);
    ui->PBannuleren->setText(sTaalTeksten[103]);
    ui->PBgenereer->setText(sTaalTeksten[265]);
    ui->LBuitleg->setText(sTaalTeksten[266]);
    ui->LBgetal->setText(sTaalTeksten[267]);
    setWindowTitle(sTaalTeksten[268]);
    plaatsOverHoofdscherm(this);
}

void WindowGenerateIBAN::PBgenereer_Action() {
    IBANclass iban;
    // The number goes in as typed. All three parts must be filled before calcIBAN, which leaves
    // its result in sIBAN.
    iban.sBBAN = ui->TFnummer->text();
    iban.sBIC = QStringLiteral("INGB");
    iban.sCountryISO = QStringLiteral("NL");
    iban.calcIBAN();
    ui->TFuitkomst->setText(iban.sIBAN);
}

void WindowGenerateIBAN::PBok_Action() {
    // What counts is the result field, not the number: a number changed after the last generation
    // has no effect until PBgenereer is pressed again.
    sSelectieResultaat = ui->TFuitkomst->text();
    accept();
}

void WindowGenerateIBAN::PBannuleren_Action() {
    sSelectieResultaat = kGeannuleerd;
    reject();
}
