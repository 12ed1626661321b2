/*
 * Drives the modal dialog in which a stored connection is picked, connected, narrowed down to one
 * administration and one bank account, and used to send the imported statement. PBverbinden_Action
 * loads the row's credentials into the members, ConnectAPI builds the service from them and lists
 * the administrations, and from there a change of selection refills the accounts and ends in
 * UpdateGekozen. sAdminID and sRekID carry the choice to VerzendenTransactiesViaAPI, and an empty
 * sRekID blocks sending. The commands share bezig_, so a click that comes in while another command
 * waits for a message or a service starts nothing.
 */
#include "ui/windows/WindowAPIexport.h"

#include "core/Conversie.h"
#include "core/Host.h"
#include "core/StatementHeader.h"
#include "export/ExportHistory.h"
#include "import/LeesBankbestand.h"
#include "settings/ApiConnections.h"
#include "settings/SettingsDatabase.h"
#include "ui/support/WindowPlacement.h"
#include "ui/windows/TaggedRowsModel.h"
#include "ui/windows/WindowGetCodeExact.h"
#include "ui/windows/WindowMakeAPIconnections.h"
#include "ui_WindowAPIexport.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>

using namespace Conversie;

namespace {

// Turns null by itself when the window is destroyed, so it never dangles.
QPointer<WindowAPIexport> instance;

// A booking date yymmdd as the user reads it.
QString sLeesbareDatum(const QString& d) { return d.mid(4, 2) + u'-' + d.mid(2, 2) + QStringLiteral("-20") + d.left(2); }

// The text cut, behind an ellipsis, to what the word-wrapped label shows whole.
QString sPastInLabel(const QLabel& label, const QString& tekst) {
    const QFontMetrics maat(label.font());
    const QRect ruimte = label.contentsRect();
    // Lays the text out at the label's width in a height of 1 << 20 pixels, so the height it needs
    // comes out uncut. The width is tested too, because a word too long to wrap makes the
    // rectangle wider than the label.
    auto past = [&](const QString& t) {
        const QRect nodig = maat.boundingRect(QRect(0, 0, ruimte.width(), 1 << 20), Qt::TextWordWrap, t);
        return nodig.width() <= ruimte.width() && nodig.height() <= ruimte.height();
    };
    if (past(tekst)) return tekst;
    // The loop below measures the text again for each character it drops; starting at 400
    // characters keeps that to 400 rounds at most, however long the answer is.
    QString kort = tekst.left(400);
    while (!kort.isEmpty() && !past(kort + u'\u2026')) kort.chop(1);
    // When not even one character fits, the ellipsis alone remains.
    return kort + u'\u2026';
}

// Holds the flag up for as long as the object lives and lowers it on every way out of the block,
// early returns included. It does not nest: the destructor writes false whatever the flag was
// before, so a command tests the flag before it makes one.
class Bezig {
public:
    explicit Bezig(bool& vlag) : vlag_(vlag) { vlag_ = true; }
    ~Bezig() { vlag_ = false; }
    // A copy would lower the flag when it went, while the first guard was still holding it.
    Bezig(const Bezig&) = delete;
    Bezig& operator=(const Bezig&) = delete;

private:
    // A reference to the window's own member, so the window must outlive the guard.
    bool& vlag_;
};

}  // namespace

WindowAPIexport* WindowAPIexport::ImplicitInstance() {
    if (!instance) instance = new WindowAPIexport();
    return instance;
}

// The geometry must be set before exec(), because the first show event already uses it. The window
// deletes itself once exec() ends, so w may not be touched after that.
void WindowAPIexport::Open(const QRect& hoofdscherm) {
    WindowAPIexport* w = ImplicitInstance();
    w->setHoofdscherm(hoofdscherm);
    w->exec();
}

WindowAPIexport::WindowAPIexport() : ui(std::make_unique<Ui::WindowAPIexport>()) {
    InstalleerExactLogin();
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // A closed window is on its way out: the next opening makes a new one.
    connect(this, &QDialog::finished, this, [this] {
        // The finished signal comes before the window is destroyed, when the pointer is still set.
        // The comparison keeps an older window from clearing the pointer to its successor.
        if (instance == this) instance = nullptr;
    });
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    // The summary may show a service's answer: never read as markup.
    ui->LBgekozen->setTextFormat(Qt::PlainText);

    // The number is the count of columns, and the window owns the models as their parent. Each row
    // carries a tag beside its text: the database row id, the administration's key or the
    // account's key.
    verbindingen_ = new TaggedRowsModel(2, this);
    administraties_ = new TaggedRowsModel(1, this);
    bankrekeningen_ = new TaggedRowsModel(1, this);
    // setModel gives a view its selection model, so the selectionChanged connections further down
    // have to come after it.
    ui->LBverbindingen->setModel(verbindingen_);
    ui->LBadministratie->setModel(administraties_);
    ui->LBbankacc->setModel(bankrekeningen_);
    for (QTableView* lijst : {ui->LBverbindingen, ui->LBadministratie, ui->LBbankacc}) {
        lijst->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        // The single column of the two lower lists fills the width this way; in the connection
        // list the second column takes what the first one leaves.
        lijst->horizontalHeader()->setStretchLastSection(true);
        lijst->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    }
    // Name and service at 70 % and 30 % of the list's width.
    ui->LBverbindingen->horizontalHeader()->resizeSection(
        0, int(0.7 * (ui->LBverbindingen->width() - 2 * ui->LBverbindingen->frameWidth())));

    connect(ui->PBverbinden, &QPushButton::clicked, this, &WindowAPIexport::PBverbinden_Action);
    connect(ui->LBadministratie->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &WindowAPIexport::LBadministratie_SelectionChanged);
    connect(ui->PBverzenden, &QPushButton::clicked, this, &WindowAPIexport::PBverzenden_Action);
    connect(ui->PBannuleren, &QPushButton::clicked, this, &WindowAPIexport::PBannuleren_Action);
    connect(ui->LBbankacc->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &WindowAPIexport::LBbankacc_Change);
    connect(ui->BUTaddConnection, &QPushButton::clicked, this, &WindowAPIexport::BUTaddConnection_Pressed);
    connect(ui->LBverbindingen, &QTableView::doubleClicked, this, &WindowAPIexport::LBverbindingen_DoublePressed);
    connect(ui->Butdeleteverbinding, &QPushButton::clicked, this, &WindowAPIexport::Butdeleteverbinding_Pressed);
}

WindowAPIexport::~WindowAPIexport() = default;

QLabel* WindowAPIexport::LBverbinding() const { return ui->LBverbinding; }
QPushButton* WindowAPIexport::PBverbinden() const { return ui->PBverbinden; }
QTableView* WindowAPIexport::LBadministratie() const { return ui->LBadministratie; }
QLabel* WindowAPIexport::Administratie() const { return ui->Administratie; }
QLabel* WindowAPIexport::LBkiesbankinADM() const { return ui->LBkiesbankinADM; }
QPushButton* WindowAPIexport::PBverzenden() const { return ui->PBverzenden; }
QPushButton* WindowAPIexport::PBannuleren() const { return ui->PBannuleren; }
QTableView* WindowAPIexport::LBbankacc() const { return ui->LBbankacc; }
QLabel* WindowAPIexport::LBgekozen() const { return ui->LBgekozen; }
QPushButton* WindowAPIexport::BUTaddConnection() const { return ui->BUTaddConnection; }
QTableView* WindowAPIexport::LBverbindingen() const { return ui->LBverbindingen; }
QPushButton* WindowAPIexport::Butdeleteverbinding() const { return ui->Butdeleteverbinding; }

void WindowAPIexport::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Show events can come more than once for the same window, for instance after minimizing;
    // texts and rows are set up at the first one only.
    if (!geopend_) {
        // Raised before the call, so that a show event during a message from Event_Opening does
        // not start it again.
        geopend_ = true;
        Event_Opening();
    }
}

void WindowAPIexport::Event_Opening() {
    if (sDialoogTekst == u"SETUP") {
        // Used up at once: the next opening is an ordinary one unless the text is set again.
        sDialoogTekst.clear();
        for (QWidget* w : std::initializer_list<QWidget*>{ui->PBverbinden, ui->Administratie, ui->LBkiesbankinADM,
                                                          ui->LBadministratie, ui->LBbankacc, ui->LBgekozen,
                                                          ui->PBverzenden})
            w->setVisible(false);
        // With the sending half hidden, the cancel button moves below the add button and takes its
        // width, and the window shrinks to a height of 300 to match.
        ui->PBannuleren->setGeometry(ui->BUTaddConnection->x(), 250, ui->BUTaddConnection->width(),
                                     ui->PBannuleren->height());
        setFixedSize(width(), 300);
    }
    // Comes after the shrinking, since the centring uses size(). Without a valid main window
    // geometry the placement is left as it is.
    if (hoofdscherm_.isValid()) setGeometry(QRect(centredOver(hoofdscherm_, size()), size()));

    setWindowTitle(sTaalTeksten[312]);
    verbindingen_->setHeaders({sTaalTeksten[242], sTaalTeksten[313]});
    ui->PBverbinden->setText(sTaalTeksten[322]);
    ui->PBannuleren->setText(sTaalTeksten[103]);
    ui->BUTaddConnection->setText(sTaalTeksten[314]);
    ui->PBverzenden->setText(sTaalTeksten[310]);
    ui->Butdeleteverbinding->setText(sTaalTeksten[104]);
    ui->LBverbinding->setText(sTaalTeksten[323]);
    ui->Administratie->setText(sTaalTeksten[315]);
    ui->LBkiesbankinADM->setText(sTaalTeksten[316]);
    ui->LBgekozen->setText(sTaalTeksten[317]);

    // An earlier version kept a single Moneybird key in table Algemeen; it becomes a connection.
    const QString sType = sGetAlgemeen(QStringLiteral("APITYPE"));
    if (!sType.isEmpty()) sAPItype = sType;
    const QString sOudeSleutel = sGetAlgemeen(QStringLiteral("APITOKEN"));
    if (!sOudeSleutel.isEmpty()) {
        // BetaNaarFinal takes the key from this member.
        sToken = sOudeSleutel;
        BetaNaarFinal();
    }
    // Filled after the old key has been moved, so that the new connection is in the list straight
    // away.
    VulLBverbindingen();
}

// --- Connection rows ---------------------------------------------------------------------------

void WindowAPIexport::VulLBverbindingen() {
    QList<ApiVerbindingRij> rijen;
    const ApiDbUitkomst u = LeesApiVerbindingen(rijen);
    // Without a database the list keeps its rows. With another error the rows that were read are
    // shown first and the message follows.
    if (u.soort == ApiDbUitkomst::GeenDatabase) {
        host().message(u.melding({}));
        return;
    }
    verbindingen_->clear();
    // The row id as tag leads a selected line back to its own record, even when two connections
    // have the same name.
    for (const ApiVerbindingRij& r : rijen) verbindingen_->addRow({r.sConnectionName, r.sAPItype}, r.iRowID);
    if (!u.ok()) host().message(u.melding(QStringLiteral("Fout bij ophalen van verbindingen: ")));
}

bool WindowAPIexport::BetaNaarFinal() {
    // The key leaves its old place in the same transaction that stores it as a connection.
    const ApiDbUitkomst u = VerplaatsBetaSleutel(sToken);
    if (!u.ok()) host().message(u.melding(QStringLiteral("Fout bij database operatie: ")));
    return u.ok();
}

// Copies the selected connection into the members. False means that the user has had a message and
// that the members still describe the connection loaded before.
bool WindowAPIexport::HaalVerbindingsGegevensOp() {
    const int rij = selectedRow(ui->LBverbindingen);
    if (rij < 0) {
        host().message(sTaalTeksten[329]);
        return false;
    }
    // Read into a local first, so that a failed read cannot leave the members half old and half
    // new.
    ApiVerbinding v;
    const ApiDbUitkomst u = LaadApiVerbinding(verbindingen_->tag(rij).toLongLong(), v);
    // The list may still show a row that is no longer in the table; that gets its own text.
    if (u.soort == ApiDbUitkomst::NietGevonden) {
        host().message(sTaalTeksten[330]);
        return false;
    }
    if (!u.ok()) {
        host().message(u.melding(QStringLiteral("Fout bij ophalen van verbindingsgegevens: ")));
        return false;
    }
    sAPItype = v.sAPItype;
    sConnectionName = v.sConnectionName;
    sToken = v.sToken;
    sRefresh = v.sRefresh;
    sExpire = v.sExpire;
    iRowID = v.iRowID;
    return true;
}

void WindowAPIexport::UpdateVerbindingsGegevens(const ApiVerbinding& v) {
    const ApiDbUitkomst u = BewaarApiVerbinding(v);
    if (!u.ok()) host().message(u.melding(QStringLiteral("Fout bij updaten van verbindingsgegevens: ")));
}

// --- Connecting and choosing ---------------------------------------------------------------------

void WindowAPIexport::WisDoel() {
    // Emptied before UpdateGekozen runs, which would otherwise show the error of an earlier
    // listing again.
    sLijstFout_.clear();
    bAdministraties = false;
    dAdministraties = TextMap();
    dBankaccounts = TextMap();
    administraties_->clear();
    bankrekeningen_->clear();
    // Without these ids PBverzenden_Action refuses to send.
    sAdminID.clear();
    sRekID.clear();
    UpdateGekozen();
}

void WindowAPIexport::ConnectAPI() {
    // The assignment destroys the service of the previous connection, so a failed attempt does not
    // fall back on it. That is why both failure paths below also empty the lists.
    verbonden = makeAccountingService(sAPItype, {sToken, sRefresh, sExpire});
    if (!verbonden) {
        WisDoel();
        return;
    }
    // Renewed credentials go into the row they were read from, whatever is loaded by then.
    verbonden->onCredentialsChanged([this, rij = iRowID, naam = sConnectionName, type = sAPItype](const ApiCredentials& c) {
        // The members follow only while they describe the same row. If the service came from row 3
        // and iRowID is 5 by now, row 3 is written below and the members stay as they are.
        if (iRowID == rij) {
            sToken = c.sToken;
            sRefresh = c.sRefresh;
            sExpire = c.sExpire;
        }
        UpdateVerbindingsGegevens({rij, naam, type, c.sToken, c.sRefresh, c.sExpire});
    });
    // The first request goes out after the handler is in place, so that credentials renewed during
    // the listing are stored as well.
    TextMap lijst;
    QString reden;
    if (!verbonden->administrations(lijst, reden)) {
        // A service that cannot list its administrations is dropped, so a later send finds no
        // connection. The lists are emptied before the message appears, so no old choice stands
        // behind it.
        verbonden.reset();
        WisDoel();
        if (!reden.isEmpty()) host().message(QStringLiteral("Foutmelding: ") + reden);
        return;
    }
    bAdministraties = true;
    dAdministraties = lijst;
    VulAdministratiesListBox();
}

void WindowAPIexport::VulAdministratiesListBox() {
    administraties_->clear();
    if (bAdministraties)
        for (const TextMap::Entry& e : dAdministraties) administraties_->addRow({e.value}, e.key);
    if (administraties_->rowCount() > 0) {
        // Selecting the row fires selectionChanged, and LBadministratie_SelectionChanged then
        // fills the accounts; no call to VulBankAccounts is needed in this branch.
        selectRow(ui->LBadministratie, 0);
        sAdminID = administraties_->tag(0).toString();
    } else {
        sAdminID.clear();
        // No administration: no account of an earlier one may stay chosen.
        VulBankAccounts();
    }
}

void WindowAPIexport::LBadministratie_SelectionChanged() {
    const int rij = selectedRow(ui->LBadministratie);
    // With no row selected the id is empty, which makes VulBankAccounts clear the accounts instead
    // of asking for them.
    sAdminID = rij < 0 ? QString() : administraties_->tag(rij).toString();
    VulBankAccounts();
}

void WindowAPIexport::VulBankAccounts() {
    bool gelezen = false;
    QString reden;
    // Emptied before the request, so that a failure cannot leave the accounts of another
    // administration behind.
    dBankaccounts = TextMap();
    sLijstFout_.clear();
    // Without an administration or a service nothing is asked: reden stays empty, and the list is
    // cleared without a message.
    if (!sAdminID.isEmpty() && verbonden) gelezen = verbonden->bankAccounts(sAdminID, dBankaccounts, reden);
    // An empty reason: the service has shown it already (a failed login).
    if (!gelezen && !reden.isEmpty()) sLijstFout_ = QStringLiteral("Foutmelding: ") + reden;
    bankrekeningen_->clear();
    if (gelezen)
        for (const TextMap::Entry& e : dBankaccounts) bankrekeningen_->addRow({e.value}, e.key);
    if (bankrekeningen_->rowCount() > 0) {
        selectRow(ui->LBbankacc, 0);
        sRekID = bankrekeningen_->tag(0).toString();
        sRekNR = bankrekeningen_->text(0);
    } else {
        // sRekNR may keep its old text, because UpdateGekozen reads it only when sRekID is filled.
        sRekID.clear();
    }
    UpdateGekozen();
    // A listing that failed is no empty listing: the user learns why there is nothing to choose.
    if (!sLijstFout_.isEmpty()) host().message(sLijstFout_);
}

void WindowAPIexport::LBbankacc_Change() {
    const int rij = selectedRow(ui->LBbankacc);
    if (rij < 0) {
        sRekID.clear();
    } else {
        sRekID = bankrekeningen_->tag(rij).toString();
        sRekNR = bankrekeningen_->text(rij);
    }
    UpdateGekozen();
}

void WindowAPIexport::UpdateGekozen() {
    // Cleared first, so that the full error text does not linger over a later summary.
    ui->LBgekozen->setToolTip({});
    if (sRekID.isEmpty() && !sLijstFout_.isEmpty()) {
        // The accounts could not be read: the summary says why, in short (the message showed it whole).
        ui->LBgekozen->setText(sPastInLabel(*ui->LBgekozen, sLijstFout_));
        ui->LBgekozen->setToolTip(sLijstFout_);
        return;
    }
    if (sRekID.isEmpty()) {
        ui->LBgekozen->setText(sTaalTeksten[331]);
        return;
    }
    QString tekst = sTaalTeksten[318];
    // Replaces the first occurrence only and leaves the text alone when the placeholder is not in
    // it. With 12 transactions and an account shown as Zakelijk, "[TRA] naar [BNK]" would become
    // "12 naar Zakelijk".
    auto vervang = [&tekst](const QString& plaats, const QString& waarde) {
        const qsizetype i = tekst.indexOf(plaats);
        if (i >= 0) tekst.replace(i, plaats.size(), waarde);
    };
    vervang(QStringLiteral("[BNK]"), sRekNR);
    vervang(QStringLiteral("[TRA]"), QString::number(iAantalTransacties));
    vervang(QStringLiteral("[API]"), sAPItype);
    ui->LBgekozen->setText(tekst);
}

// --- Sending -----------------------------------------------------------------------------------

bool WindowAPIexport::VerzendenTransactiesViaAPI() {
    // The lines are built before anything is sent; when one cannot be built, iFoutRij names the
    // row for the message. A missing connection is reported ahead of that.
    QList<BankStatementLine> regels;
    int iFoutRij = 0;
    const bool bRegels = BouwAfschriftregels(regels, &iFoutRij);
    if (!verbonden) {
        host().message(sTaalTeksten[332] + u' ');
        return true;
    }
    if (!bRegels) {
        host().message(sTaalTeksten[332] + u' ' +
                       QString(sTaalTeksten[492]).replace(QStringLiteral("[NR]"), QString::number(iFoutRij)));
        return true;
    }
    // The type comes from the service that will do the sending, not from the sAPItype member,
    // which other code can change.
    const QString sType = verbonden->apiType();
    // The transaction arrays are read from index 1: with 3 transactions the period runs from
    // sDatum[1] to sDatum[3]. Without transactions both dates are empty.
    const QString sEerste = iAantalTransacties > 0 ? sDatum[1] : QString();
    const QString sLaatste = iAantalTransacties > 0 ? sDatum[iAantalTransacties] : QString();
    QString sTot;
    // Looks in the sending history for this service, administration and account; sTot receives the
    // date that the question shows.
    if (bAlVerzonden(sType, sAdminID, sRekID, sEerste, &sTot)) {
        // Dates are stored as yymmdd, so 240131 appears in the question as 31-01-2024.
        const QString vraag = QString(sTaalTeksten[491])
                                  .replace(QStringLiteral("[TOT]"), sLeesbareDatum(sTot))
                                  .replace(QStringLiteral("[VAN]"), sLeesbareDatum(sEerste));
        // Only the first button, answer 0, goes on. Any other answer returns false with nothing
        // sent.
        if (host().message(vraag, {sTaalTeksten[310], sTaalTeksten[103]}) != 0) return false;
    }

    const SendResult r = verbonden->sendStatement(sAdminID, sRekID, regels, sValuta);
    switch (r.outcome) {
    case SendResult::Accepted: {
        // Only an accepted statement enters the history that bAlVerzonden consults; after a
        // rejection or an unknown outcome nothing is recorded.
        BewaarVerzondenPeriode(sType, sAdminID, sRekID, sEerste, sLaatste);
        host().message(r.warning.isEmpty() ? sTaalTeksten[319] : sTaalTeksten[319] + u'\n' + r.warning);
        break;
    }
    case SendResult::Rejected: host().message(sTaalTeksten[332] + u' ' + r.reason); break;
    // Has its own text, because here it is not certain that the service refused the statement.
    case SendResult::Unknown: host().message(sTaalTeksten[490] + u' ' + r.reason); break;
    }
    // Failures end in true as well, so the window closes after every attempt to send.
    return true;
}

// --- Commands ----------------------------------------------------------------------------------

void WindowAPIexport::PBverbinden_Action() {
    // Tested before the guard is made: a guard made here while another command runs would lower
    // that command's flag on leaving.
    if (bezig_) return;
    Bezig b(bezig_);
    if (HaalVerbindingsGegevensOp()) ConnectAPI();
}

void WindowAPIexport::PBverzenden_Action() {
    if (bezig_) return;
    if (sRekID.isEmpty()) {
        host().message(sTaalTeksten[328]);
        return;
    }
    bool sluiten = false;
    {
        // The block ends the guard before accept(), so the flag is down again by the time the
        // window closes; closeEvent turns a close away while it is up.
        Bezig b(bezig_);
        sluiten = VerzendenTransactiesViaAPI();
    }
    if (sluiten) accept();
}

void WindowAPIexport::PBannuleren_Action() {
    if (!bezig_) reject();
}

void WindowAPIexport::BUTaddConnection_Pressed() {
    if (bezig_) return;
    {
        Bezig b(bezig_);
        WindowMakeAPIconnections* w = WindowMakeAPIconnections::ImplicitInstance();
        w->setHoofdscherm(hoofdscherm_);
        w->exec();
    }
    // The list is read again however the other window was closed, and with bezig_ already lowered.
    VulLBverbindingen();
}

void WindowAPIexport::Butdeleteverbinding_Pressed() {
    if (bezig_) return;
    const int rij = selectedRow(ui->LBverbindingen);
    if (rij < 0) {
        host().message(sTaalTeksten[324]);
        return;
    }
    // Raised before the question, so that no other command can refill the list and make rij point
    // at another connection while the user decides.
    Bezig b(bezig_);
    if (host().message(sTaalTeksten[325], {sTaalTeksten[326], sTaalTeksten[327]}) == 0) {
        const ApiDbUitkomst u = VerwijderApiVerbinding(verbindingen_->tag(rij).toLongLong());
        if (!u.ok()) host().message(u.melding(QStringLiteral("Fout bij verwijderen: ")));
    }
    // Read again after a refusal or an error too, so the list shows what the table holds.
    VulLBverbindingen();
}

void WindowAPIexport::keyPressEvent(QKeyEvent* event) {
    // Escape closes nothing and Return presses no button.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void WindowAPIexport::closeEvent(QCloseEvent* event) {
    // The running command still works with the window's members, so closing has to wait until it
    // is done.
    if (bezig_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
