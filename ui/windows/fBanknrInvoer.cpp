/*
 * Asks for an account and a currency and hands the answer back through shared variables rather
 * than a return value. Event_Open fills both lists and remembers each stored account's currency in
 * opgeslagenValuta_; from then on, a change of the account text looks up the currency that belongs
 * to it. The two pick buttons run another window and read its answer from sSelectieResultaat, with
 * kGeannuleerd standing for no answer. Only ButOK_Action writes the result variables, and only
 * after both fields have passed their checks.
 */
#include "ui/windows/fBanknrInvoer.h"

#include "ui_fBanknrInvoer.h"

#include "banking/RekeningInvoer.h"
#include "core/Conversie.h"
#include "core/Host.h"
#include "core/StatementHeader.h"
#include "import/LeesBankbestand.h"
#include "settings/BankAccDetails.h"
#include "ui/support/DialogHandover.h"
#include "ui/windows/ModaleVensters.h"
#include "ui/windows/WindowGenerateIBAN.h"
#include "ui/windows/WindowSelectGeneral.h"
#include "ui/windows/WindowSupport.h"

#include <QKeyEvent>
#include <QSignalBlocker>

using namespace Conversie;

fBanknrInvoer* fBanknrInvoer::ImplicitInstance() {
    return windows::implicitInstance<fBanknrInvoer>([] { return new fBanknrInvoer; });
}

// The result code of exec() is not used: after the window has closed, an empty sBankrekening is
// what tells the caller that there is no account.
bool fBanknrInvoer::VraagRekening(QString& rekening, QString& valuta) {
    ImplicitInstance()->exec();
    rekening = sBankrekening;
    valuta = sValuta;
    return !rekening.isEmpty();
}

fBanknrInvoer::fBanknrInvoer() : ui(std::make_unique<Ui::fBanknrInvoer>()) {
    ui->setupUi(this);
    richtVensterIn(this);
    // Without a completer the edit text is just what was typed or set, so CBrekeningen_Change
    // never sees a half-typed number completed for it. NoInsert keeps Enter from adding typed text
    // to the list.
    for (QComboBox* box : {ui->CBrekeningen, ui->CBvaluta}) {
        box->setCompleter(nullptr);
        box->setInsertPolicy(QComboBox::NoInsert);
    }
    connect(ui->CBrekeningen, &QComboBox::editTextChanged, this, &fBanknrInvoer::CBrekeningen_Change);
    connect(ui->ButOK, &QPushButton::clicked, this, &fBanknrInvoer::ButOK_Action);
    connect(ui->PBcur, &QPushButton::clicked, this, &fBanknrInvoer::PBcur_Action);
    connect(ui->PBgenereer, &QPushButton::clicked, this, &fBanknrInvoer::PBgenereer_Action);
}

fBanknrInvoer::~fBanknrInvoer() = default;

QLabel* fBanknrInvoer::LBuitleg() const { return ui->LBuitleg; }
QLabel* fBanknrInvoer::Label1() const { return ui->Label1; }
QComboBox* fBanknrInvoer::CBrekeningen() const { return ui->CBrekeningen; }
QLabel* fBanknrInvoer::Label2() const { return ui->Label2; }
QComboBox* fBanknrInvoer::CBvaluta() const { return ui->CBvaluta; }
QPushButton* fBanknrInvoer::PBcur() const { return ui->PBcur; }
QCheckBox* fBanknrInvoer::CBforceVALUTA() const { return ui->CBforceVALUTA; }
QPushButton* fBanknrInvoer::PBgenereer() const { return ui->PBgenereer; }
QPushButton* fBanknrInvoer::ButOK() const { return ui->ButOK; }

// QDialog treats Escape as a reject and would close the window, so that key stops here and the
// others go on to the base class.
void fBanknrInvoer::keyPressEvent(QKeyEvent* event) {
    if (isEscape(event)) return;
    QDialog::keyPressEvent(event);
}

void fBanknrInvoer::Event_Open() {
    // One read of the stored accounts serves the lists and every later lookup of a currency.
    RekeningOverzicht overzicht;
    LeesRekeningOverzicht(overzicht);
    opgeslagenValuta_.clear();
    {
        // Clearing and filling an editable combo box changes its edit text; unblocked, that would
        // run CBrekeningen_Change while the lookup table is still half filled.
        const QSignalBlocker stil(ui->CBrekeningen);
        ui->CBrekeningen->clear();
        for (const BankAccDetails& r : overzicht.rekeningen) {
            ui->CBrekeningen->addItem(r.Bankrekening);
            opgeslagenValuta_.insert(r.Bankrekening, r.Valuta);
        }
        // The first item added to an empty combo box becomes the current one, so the selection and
        // the text are cleared for the box to start empty.
        ui->CBrekeningen->setCurrentIndex(-1);
        ui->CBrekeningen->clearEditText();
    }
    ui->CBvaluta->clear();
    ui->CBvaluta->addItems(Rekeninginvoer::ValutaKeuzes(overzicht.valutas));
    ui->CBvaluta->setCurrentIndex(0);

    if (!sDialoogWaarde.isEmpty()) {
        ui->CBforceVALUTA->setEnabled(false);
        ui->CBrekeningen->setEditText(sDialoogWaarde);
        // Last, so that the currency handed in wins over the stored one the account looked up.
        ui->CBvaluta->setEditText(sValuta);
    } else {
        ui->CBforceVALUTA->setEnabled(true);
    }

    ui->LBuitleg->setText(sTaalTeksten[339]);
    setWindowTitle(sTaalTeksten[155]);
    ui->Label1->setText(sTaalTeksten[156]);
    ui->Label2->setText(sTaalTeksten[157]);
    ui->ButOK->setText(sTaalTeksten[102]);
    ui->CBforceVALUTA->setText(sTaalTeksten[181]);
    ui->PBgenereer->setText(sTaalTeksten[265]);
    ui->PBcur->setText(sTaalTeksten[239]);

    plaatsOverHoofdscherm(this);
}

// Only a text equal to a whole stored account number changes the currency; while a number is being
// typed, or when it is unknown, the currency stays as it is.
void fBanknrInvoer::CBrekeningen_Change(const QString& tekst) {
    if (tekst.isEmpty()) return;
    const auto gevonden = opgeslagenValuta_.constFind(tekst);
    if (gevonden != opgeslagenValuta_.constEnd()) ui->CBvaluta->setEditText(*gevonden);
}

void fBanknrInvoer::ButOK_Action() {
    const QString rekening = ui->CBrekeningen->currentText();
    const QString valuta = ui->CBvaluta->currentText();
    if (!Rekeninginvoer::bRekeningGeldig(rekening) || !Rekeninginvoer::bValutaGeldig(valuta)) {
        host().message(sTaalTeksten[158]);
        return;
    }
    sBankrekening = Rekeninginvoer::sSchoneRekening(rekening);
    sValuta = Rekeninginvoer::sSchoneValuta(valuta);
    // An unticked box leaves bForceerValuta as it was; it does not set it to false.
    if (ui->CBforceVALUTA->isChecked()) bForceerValuta = true;
    // A filled sDialoogWaarde both selects the mode in Event_Open and carries the account back.
    // When it is empty it must stay so, or the next opening would take an import for the other
    // mode.
    if (!sDialoogWaarde.isEmpty()) sDialoogWaarde = sBankrekening;
    accept();
}

void fBanknrInvoer::PBcur_Action() {
    dsSelectie = Rekeninginvoer::ValutaKeuzelijst();
    // Preset, so that a pick list closed by its close box never hands back an earlier answer.
    sSelectieResultaat = kGeannuleerd;
    WindowSelectGeneral::ImplicitInstance()->exec();
    if (sSelectieResultaat != kGeannuleerd) ui->CBvaluta->setEditText(sSelectieResultaat);
}

// Setting the edit text also runs CBrekeningen_Change, so a generated number that equals a stored
// account brings its currency along.
void fBanknrInvoer::PBgenereer_Action() {
    sSelectieResultaat = kGeannuleerd;
    WindowGenerateIBAN::ImplicitInstance()->exec();
    if (sSelectieResultaat != kGeannuleerd) ui->CBrekeningen->setEditText(sSelectieResultaat);
}
