/*
 * Asks the user for a target currency and a conversion rate and hands the answer back as one
 * ValutaKeuze. Kies drives it: it shows the window modally, and PBOK_Action reads the fields,
 * checks them and emits the choice that Kies catches. A refused choice gives a message and leaves
 * the window open; closing without OK leaves Kies with a default-constructed ValutaKeuze.
 */
#include "ui/windows/WindowCURconversion.h"

#include "ui_WindowCURconversion.h"

#include "banking/ValutaKeuzeControle.h"
#include "core/Conversie.h"
#include "core/Host.h"
#include "core/StatementHeader.h"
#include "ui/windows/ModaleVensters.h"
#include "ui/windows/WindowSupport.h"

#include <QKeyEvent>

using namespace Conversie;

WindowCURconversion* WindowCURconversion::ImplicitInstance() {
    return windows::implicitInstance<WindowCURconversion>([] { return new WindowCURconversion; });
}

ValutaKeuze WindowCURconversion::Kies() {
    // The dialog is gone when exec returns: its choice comes out through the signal.
    ValutaKeuze keuze;
    WindowCURconversion* w = ImplicitInstance();
    // The lambda writes into a local of Kies, which works because exec blocks until the window
    // closes. With w as context object the connection ends together with the window.
    connect(w, &WindowCURconversion::gekozen, w, [&keuze](const ValutaKeuze& k) { keuze = k; });
    w->exec();
    return keuze;
}

WindowCURconversion::WindowCURconversion() : ui(std::make_unique<Ui::WindowCURconversion>()) {
    ui->setupUi(this);
    richtVensterIn(this);
    ui->CBtargetCUR->setCompleter(nullptr);
    // Typed currency codes are not completed from the list and not added to it.
    ui->CBtargetCUR->setInsertPolicy(QComboBox::NoInsert);
    ui->CBtargetCUR->setCurrentIndex(0);
    connect(ui->CBuseECB, &QCheckBox::toggled, this, &WindowCURconversion::CBuseECB_Action);
    connect(ui->PBOK, &QPushButton::clicked, this, &WindowCURconversion::PBOK_Action);
}

WindowCURconversion::~WindowCURconversion() = default;

QLabel* WindowCURconversion::LBkoers() const { return ui->LBkoers; }
QLineEdit* WindowCURconversion::TFkoers() const { return ui->TFkoers; }
QLabel* WindowCURconversion::LBdoelCUR() const { return ui->LBdoelCUR; }
QComboBox* WindowCURconversion::CBtargetCUR() const { return ui->CBtargetCUR; }
QPushButton* WindowCURconversion::PBOK() const { return ui->PBOK; }
QLabel* WindowCURconversion::LBuitleg() const { return ui->LBuitleg; }
QCheckBox* WindowCURconversion::CBuseECB() const { return ui->CBuseECB; }

void WindowCURconversion::keyPressEvent(QKeyEvent* event) {
    if (isEscape(event)) return;
    QDialog::keyPressEvent(event);
}

void WindowCURconversion::Event_Open() {
    plaatsOverHoofdscherm(this);
    ui->CBuseECB->setText(sTaalTeksten[291]);
    ui->PBOK->setText(sTaalTeksten[102]);
    setWindowTitle(sTaalTeksten[210]);
    ui->LBkoers->setText(sTaalTeksten[211]);
    ui->LBdoelCUR->setText(sTaalTeksten[212]);
    ui->LBuitleg->setText(sTaalTeksten[221]);
}

// Ticking the box only greys out the rate: its text stays, and PBOK_Action still reads it into
// dKoers.
void WindowCURconversion::CBuseECB_Action() { ui->TFkoers->setEnabled(!ui->CBuseECB->isChecked()); }

void WindowCURconversion::PBOK_Action() {
    ValutaKeuze k;
    k.bKoersECB = ui->CBuseECB->isChecked();
    k.dKoers = dKoersUitTekst(ui->TFkoers->text());
    k.sDoelValuta = sSchoneValutacode(ui->CBtargetCUR->currentText());
    // Both currencies pass through sSchoneValutacode first, so they are compared in the same form.
    // An objection returns before keuze_ is touched, so keuze() keeps its earlier value.
    if (const std::optional<QString> bezwaar =
            sKeuzeBezwaar(sSchoneValutacode(sValuta), k.sDoelValuta, k.bKoersECB, k.dKoers)) {
        host().message(*bezwaar);
        return;
    }
    k.bAkkoord = true;
    keuze_ = k;
    // Emit before accept: the receiver in Kies must have its copy before exec returns.
    emit gekozen(keuze_);
    accept();
}
