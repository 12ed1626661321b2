/*
 * Collects a service, a name and, for Moneybird, an API key, has the service confirm them and
 * stores the credentials it returns as a named connection. One press on PBmaken runs that whole
 * path in PBmaken_Action. While it runs, bezig_ holds off a second press, the cancel button and
 * the close box. bewezen_ carries confirmed credentials from one press to the next, so a failed
 * store can be tried again without a new login. Placement and texts are set at the first show, so
 * setHoofdscherm has to be called before that.
 */
#include "ui/windows/WindowMakeAPIconnections.h"

#include "core/Conversie.h"
#include "core/Host.h"
#include "settings/ApiConnections.h"
#include "ui/support/WindowPlacement.h"
#include "ui/windows/WindowGetCodeExact.h"
#include "ui_WindowMakeAPIconnections.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>

using Conversie::sTaalTeksten;

namespace {
QPointer<WindowMakeAPIconnections> instance;
}

WindowMakeAPIconnections* WindowMakeAPIconnections::ImplicitInstance() {
    if (!instance) instance = new WindowMakeAPIconnections();
    return instance;
}

WindowMakeAPIconnections::WindowMakeAPIconnections() : ui(std::make_unique<Ui::WindowMakeAPIconnections>()) {
    InstalleerExactLogin();
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // A closed window is on its way out: the next opening makes a new one.
    connect(this, &QDialog::finished, this, [this] {
        // The comparison keeps a signal from an older window from clearing the pointer to a newer
        // one.
        if (instance == this) instance = nullptr;
    });
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    // Connected after the designed choice is set, so creating the window runs no handler.
    connect(ui->PopupMenuADM, &QComboBox::currentIndexChanged, this,
            &WindowMakeAPIconnections::PopupMenuADM_SelectionChanged);
    connect(ui->PBmaken, &QPushButton::clicked, this, &WindowMakeAPIconnections::PBmaken_Action);
    connect(ui->PBannuleren, &QPushButton::clicked, this, &WindowMakeAPIconnections::PBannuleren_Action);
}

WindowMakeAPIconnections::~WindowMakeAPIconnections() = default;

QLabel* WindowMakeAPIconnections::LBboekhoudomgeving() const { return ui->LBboekhoudomgeving; }
QComboBox* WindowMakeAPIconnections::PopupMenuADM() const { return ui->PopupMenuADM; }
QLabel* WindowMakeAPIconnections::LBnaam() const { return ui->LBnaam; }
QLineEdit* WindowMakeAPIconnections::TFnaam() const { return ui->TFnaam; }
QLabel* WindowMakeAPIconnections::LBapikey() const { return ui->LBapikey; }
QLineEdit* WindowMakeAPIconnections::TFapi() const { return ui->TFapi; }
QPushButton* WindowMakeAPIconnections::PBmaken() const { return ui->PBmaken; }
QPushButton* WindowMakeAPIconnections::PBannuleren() const { return ui->PBannuleren; }

void WindowMakeAPIconnections::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A show event comes again each time the window is hidden and shown, so the flag limits
    // placement and texts to the first one.
    if (!geopend_) {
        geopend_ = true;
        Event_Open();
    }
}

void WindowMakeAPIconnections::Event_Open() {
    // A rectangle that was never set is invalid; the window system then chooses the place.
    if (hoofdscherm_.isValid()) setGeometry(QRect(centredOver(hoofdscherm_, size()), size()));
    setWindowTitle(sTaalTeksten[333]);
    ui->PBannuleren->setText(sTaalTeksten[103]);
    ui->PBmaken->setText(sTaalTeksten[105]);
    ui->LBboekhoudomgeving->setText(sTaalTeksten[334]);
    ui->LBnaam->setText(sTaalTeksten[335]);
    ui->LBapikey->setText(sTaalTeksten[336]);
}

void WindowMakeAPIconnections::PopupMenuADM_SelectionChanged() {
    // Compares the item's visible text, which is also the sType given to makeAccountingService and
    // stored, so the item in the form must read exactly like this.
    const bool moneybird = ui->PopupMenuADM->currentText() == u"Moneybird";
    ui->TFapi->setVisible(moneybird);
    ui->LBapikey->setVisible(moneybird);
}

void WindowMakeAPIconnections::PBmaken_Action() {
    if (bezig_) return;
    const QString sType = ui->PopupMenuADM->currentText();
    const QString sNaam = ui->TFnaam->text();
    if (sNaam.isEmpty()) {
        host().message(sTaalTeksten[338]);
        return;
    }
    const bool moneybird = sType == u"Moneybird";
    // Text left behind in the hidden key field is ignored for other services: it neither reaches
    // the service nor counts as a changed key below.
    const QString sSleutel = moneybird ? ui->TFapi->text() : QString();

    bezig_ = true;
    // The name is left out of the comparison. If storing "A" fails and the user retries as "B"
    // with the same service and key, this block is skipped; another key or service has to be
    // confirmed again.
    if (!bewezen_ || bewezen_->sType != sType || bewezen_->sSleutel != sSleutel) {
        bewezen_.reset();
        std::unique_ptr<AccountingService> dienst = makeAccountingService(sType, {sSleutel, {}, {}});
        QString reden;
        if (!dienst) reden = sType + QStringLiteral(" wordt in deze versie nog niet ondersteund.");
        // A null service stops at the first test, with reden already filled, so authorise is
        // called only on an existing object.
        if (!dienst || !dienst->authorise(reden)) {
            // Every way out of this method has to release the flag, or the window could no longer
            // be cancelled or closed.
            bezig_ = false;
            // An empty reason: the service told the user already.
            if (!reden.isEmpty()) host().message(QStringLiteral("Fout: ") + reden);
            return;
        }
        // The credentials are taken from the service after authorise, not from the input field,
        // and kept by value because dienst ends with this block.
        bewezen_ = std::make_unique<Bewezen>(Bewezen{sType, sSleutel, dienst->credentials()});
    }

    const ApiCredentials& c = bewezen_->credentials;
    const Conversie::ApiDbUitkomst u =
        Conversie::VoegApiVerbindingToe({0, sNaam, sType, c.sToken, c.sRefresh, c.sExpire});
    bezig_ = false;
    if (!u.ok()) {
        // The window stays open with what it holds; the proven credentials are kept for a retry.
        host().message(u.melding(QStringLiteral("Fout bij database operatie: ")));
        return;
    }
    host().message(sTaalTeksten[337]);
    accept();
}

void WindowMakeAPIconnections::PBannuleren_Action() {
    if (!bezig_) reject();
}

// QDialog would treat Escape as a cancel; accepting the event here stops it without closing
// anything.
void WindowMakeAPIconnections::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void WindowMakeAPIconnections::closeEvent(QCloseEvent* event) {
    // Closing would delete the window while PBmaken_Action is still using its members, so the
    // request is refused until bezig_ is released.
    if (bezig_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
