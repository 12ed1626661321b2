/*
 * Lists the imported transactions, lets single cells be edited and runs edits over the whole
 * table. The data is shared state outside the window: a table-wide edit changes it and then calls
 * ToonTransacties, which sorts, reloads the model and renews the totals. The sum found there stays
 * in somCenten_ until OK turns it into a closing balance. That balance reaches the main window
 * only if zetSaldoVelden was called first. The copy items work on the cell that the last press
 * left in iKlikRij and iKlikKolom.
 */
#include "ui/windows/WindowSHOWtransactions.h"

#include "ui_WindowSHOWtransactions.h"

#include "banking/ConverteerValuta.h"
#include "banking/IbanUitOmschrijving.h"
#include "core/Conversie.h"
#include "core/Host.h"
#include "core/SortTransactions.h"
#include "core/StatementHeader.h"
#include "import/LeesBankbestand.h"
#include "import/TransactieModel.h"
#include "import/TransactieOverzicht.h"
#include "ui/windows/DateInputWindow.h"
#include "ui/windows/TextInputWindow.h"
#include "ui/windows/WindowCURconversion.h"
#include "ui/windows/WindowSupport.h"
#include "ui/windows/fBanknrInvoer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollBar>

using namespace Conversie;

namespace {

// Turns null when the window is deleted on close, so the next request makes a new one.
QPointer<WindowSHOWtransactions>& instance() {
    static QPointer<WindowSHOWtransactions> open;
    return open;
}

// The designed size, and the distances the controls keep from the edges they are anchored to.
constexpr int kBreedte = 956;
constexpr int kHoogte = 588;
constexpr int kKolomBreedtes[kTransactieKolommen] = {80, 80, 80, 80, 40, 40, 120, 80, 200};
constexpr int kGemetenRijen = 200;  // rows measured for the column widths

}  // namespace

WindowSHOWtransactions* WindowSHOWtransactions::ImplicitInstance() {
    return windows::implicitInstance(instance(), [] { return new WindowSHOWtransactions; });
}

WindowSHOWtransactions::WindowSHOWtransactions() : ui(std::make_unique<Ui::WindowSHOWtransactions>()) {
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    windows::noAutoDefault(this);
    // Both questions are replaceable members, so a caller can supply the answers without a dialog;
    // an empty function makes the edit that needs it do nothing.
    vraagTekst = &TextInputWindow::vraag;
    vraagDatum = &DateInputWindow::vraag;

    model_ = new TransactieModel(this);
    QTableView* lijst = ui->LBtransacties;
    lijst->setModel(model_);
    lijst->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lijst->verticalHeader()->setDefaultSectionSize(lijst->fontMetrics().height() + 6);
    lijst->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    lijst->horizontalHeader()->setHighlightSections(false);

    // The press signal comes for the right mouse button too, so the clicked cell is stored before
    // the context menu asks for it.
    connect(lijst, &QAbstractItemView::pressed, this,
            [this](const QModelIndex& cel) { LBtransacties_CellClick(cel.row(), cel.column()); });
    connect(lijst, &QAbstractItemView::doubleClicked, this, &WindowSHOWtransactions::LBtransacties_DoubleClick);
    connect(lijst, &QWidget::customContextMenuRequested, this, &WindowSHOWtransactions::contextMenu);
    connect(ui->PBOK, &QPushButton::clicked, this, &WindowSHOWtransactions::PBOK_Action);
}

WindowSHOWtransactions::~WindowSHOWtransactions() = default;

// Held as QPointers: an absent or destroyed field counts as an empty opening balance, or is
// skipped when the closing balance is written.
void WindowSHOWtransactions::zetSaldoVelden(QLineEdit* beginsaldo, QLineEdit* eindsaldo) {
    beginsaldo_ = beginsaldo;
    eindsaldo_ = eindsaldo;
}

QTableView* WindowSHOWtransactions::LBtransacties() const { return ui->LBtransacties; }
QLabel* WindowSHOWtransactions::LBsom() const { return ui->LBsom; }
QLabel* WindowSHOWtransactions::LBaantal() const { return ui->LBaantal; }
QPushButton* WindowSHOWtransactions::PBOK() const { return ui->PBOK; }

void WindowSHOWtransactions::showEvent(QShowEvent* event) {
    if (!geopend_) {
        geopend_ = true;
        Event_Open();
    }
    QDialog::showEvent(event);
}

void WindowSHOWtransactions::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Each offset is the designed size minus a designed position or size, so the margins stay
    // constant. At 956 by 588 the list is 933 by 444 and the button stands at 801, 506; at 1056 by
    // 688 that becomes 1033 by 544 and 901, 606.
    const int b = width(), h = height();
    // The list keeps its distance from all four edges, the labels from the left and bottom edges,
    // the button from the right and bottom edges.
    ui->LBtransacties->setGeometry(12, 20, std::max(1, b - (kBreedte - 933)), std::max(1, h - (kHoogte - 444)));
    ui->LBsom->move(20, h - (kHoogte - 483));
    ui->LBaantal->move(20, h - (kHoogte - 506));
    ui->PBOK->move(b - (kBreedte - 801), h - (kHoogte - 506));
}

void WindowSHOWtransactions::Event_Open() {
    ui->PBOK->setText(sTaalTeksten[102]);
    setWindowTitle(sTaalTeksten[231]);
    ToonTransacties();
}

// The order matters: sorting and filling change the table, herlaad then renews the model, and the
// widths are measured on the reloaded cells. Table-wide edits end here so that list, sum and count
// agree.
void WindowSHOWtransactions::ToonTransacties() {
    SorteerTransacties();
    VulLegeRentedatums();
    model_->herlaad();
    zetKolomBreedtes();
    ToonTotalen();
}

void WindowSHOWtransactions::zetKolomBreedtes() {
    QTableView* lijst = ui->LBtransacties;
    QHeaderView* kop = lijst->horizontalHeader();
    kop->setVisible(true);
    // The designed widths, widened where a heading or the first rows would not fit (an IBAN, a
    // longer heading); the last column takes what is left of the list's width.
    kop->setResizeContentsPrecision(kGemetenRijen);
    int totaal = 0;
    // resizeColumnToContents sets the measured width, which is read back and raised to the
    // designed one: a first column measured at 60 becomes 80, one measured at 130 stays 130.
    for (int k = 0; k < kTransactieKolommen; ++k) {
        lijst->resizeColumnToContents(k);
        const int breedte = std::max(kKolomBreedtes[k], kop->sectionSize(k));
        kop->resizeSection(k, breedte);
        totaal += breedte;
    }
    const int binnenHoogte = lijst->height() - 2 * lijst->frameWidth() - kop->sizeHint().height();
    // The need for a scroll bar is worked out from the row count: 30 rows of 20 pixels take 600,
    // more than an inner height of 400. The 64-bit product keeps a long list from overflowing.
    const bool schuifbalk = qint64(model_->rowCount()) * lijst->verticalHeader()->defaultSectionSize() > binnenHoogte;
    const int beschikbaar = lijst->width() - 2 * lijst->frameWidth() -
                            (schuifbalk ? lijst->verticalScrollBar()->sizeHint().width() : 0);
    // With 800 used and 905 available the last column grows by 105; when the columns already need
    // more, none is narrowed.
    if (beschikbaar > totaal)
        kop->resizeSection(kTransactieKolommen - 1, kop->sectionSize(kTransactieKolommen - 1) + beschikbaar - totaal);
}

void WindowSHOWtransactions::ToonTotalen() {
    // The sum is kept in whole cents for PBOK_Action; 12345 cents gives 123.45 in
    // dTRANEDITmutatie. Without a sum that field is 0, but somCenten_ stays empty, so
    // NieuwEindsaldo receives the difference.
    somCenten_ = iSomCenten();
    dTRANEDITmutatie = somCenten_ ? double(*somCenten_) / 100.0 : 0.0;
    ui->LBsom->setText(sTaalTeksten[232] + sSomTekst());
    ui->LBaantal->setText(sTaalTeksten[233] + QString::number(iAantalTransacties));
}

bool WindowSHOWtransactions::LBtransacties_CellClick(int rij, int kolom) {
    iKlikRij = rij;
    iKlikKolom = kolom;
    return false;
}

// A column that cannot be edited, a missing question function or a cancelled dialog leaves the
// cell alone. The list is not sorted here, so a changed booking date moves its row at the next
// ToonTransacties at the earliest.
void WindowSHOWtransactions::LBtransacties_DoubleClick(const QModelIndex& cel) {
    if (!cel.isValid()) return;
    const int kolom = cel.column();
    sDialoogTekst.clear();
    if (!bBewerkbareKolom(kolom)) return;
    const Vraag& vraag = bDatumKolom(kolom) ? vraagDatum : vraagTekst;
    if (!vraag) return;
    const std::optional<QString> antwoord =
        vraag(bDatumKolom(kolom) ? sTaalTeksten[244] : sTaalTeksten[245], model_->data(cel, Qt::DisplayRole).toString());
    if (!antwoord) return;
    // The user role gives the index that bZetCel works with; celGewijzigd gets the view's own row,
    // and only when bZetCel reports success.
    const int i = model_->data(cel, Qt::UserRole).toInt();
    if (bZetCel(i, kolom, *antwoord)) model_->celGewijzigd(cel.row(), kolom);
}

// Right of the last column columnAt gives -1, and just the three copy items appear. A text added
// here also needs an entry in LBtransacties_ContextualMenuAction, which finds the action by its
// text.
bool WindowSHOWtransactions::LBtransacties_ConstructContextualMenu(QMenu* menu, const QPoint& punt) {
    const int kolom = ui->LBtransacties->columnAt(punt.x());
    menu->addAction(sTaalTeksten[260]);
    menu->addAction(sTaalTeksten[261]);
    menu->addAction(sTaalTeksten[262]);
    QList<QString> meer;
    switch (kolom) {
        case kKolomRekening: meer = {sTaalTeksten[272]}; break;
        case kKolomBoekdatum:
        case kKolomRentedatum: meer = {sTaalTeksten[273]}; break;
        case kKolomBedrag: meer = {sTaalTeksten[243], sTaalTeksten[269], sTaalTeksten[210]}; break;
        case kKolomValuta: meer = {sTaalTeksten[272], sTaalTeksten[210]}; break;
        case kKolomOmschrijving: meer = {sTaalTeksten[270], sTaalTeksten[271], sTaalTeksten[287]}; break;
        default: break;
    }
    if (!meer.isEmpty()) menu->addSeparator();
    for (const QString& tekst : meer) menu->addAction(tekst);
    return false;
}

// A menu closed without a choice hands in a null item, which does nothing.
bool WindowSHOWtransactions::LBtransacties_ContextualMenuAction(QAction* item) {
    if (!item || item->isSeparator()) return false;
    const QString gekozen = item->text();
    // Compared in this order: when two texts of a language are the same, the first one wins.
    const std::pair<int, std::function<void()>> keuzes[] = {
        {260, [this] { kopieer(sKopieLijst(*model_)); }},
        {261, [this] { kopieer(sKopieCel(*model_, iKlikRij, iKlikKolom)); }},
        {262, [this] { kopieer(sKopieRij(*model_, iKlikRij)); }},
        {243, [this] { CorrigeerKosten(1); }},
        {269, [this] { BedragenAanpassen(1); }},
        {270, [this] { RemoveOpOmschrijving(1); }},
        {271, [this] { RemoveOpOmschrijving(2); }},
        {272, [this] { ChangeBankAccNumber(); }},
        {273, [this] { SwapDATES(); }},
        {287, [this] { IBANnrUITomschrijving(); }},
        {210, [this] { ConvertCurrency(); }},
    };
    for (const auto& [nummer, actie] : keuzes) {
        if (sTaalTeksten[nummer] != gekozen) continue;
        actie();
        break;
    }
    return false;
}

void WindowSHOWtransactions::kopieer(const std::optional<QString>& tekst) {
    if (tekst) QGuiApplication::clipboard()->setText(*tekst);
}

void WindowSHOWtransactions::contextMenu(const QPoint& punt) {
    QMenu menu(this);
    LBtransacties_ConstructContextualMenu(&menu, punt);
    LBtransacties_ContextualMenuAction(menu.exec(ui->LBtransacties->viewport()->mapToGlobal(punt)));
}

void WindowSHOWtransactions::CorrigeerKosten(int modus) {
    if (modus != 1) return;
    CorrigeerKostenRijen();
    ToonTransacties();
}

// Mode 1 removes the rows that match the filter, mode 2 keeps those and removes the others; a
// cancelled or empty filter changes nothing.
void WindowSHOWtransactions::RemoveOpOmschrijving(int modus) {
    const QString prompt = modus == 1   ? QStringLiteral("Geef tekst filter om te verwijderen")
                           : modus == 2 ? QStringLiteral("Geef tekst filter om te behouden")
                                        : QString();
    if (!vraagTekst) return;
    const std::optional<QString> filter = vraagTekst(prompt, QString());
    if (!filter || filter->isEmpty() || (modus != 1 && modus != 2)) return;
    VerwijderOpOmschrijving(*filter, modus == 2);
    ToonTransacties();
}

void WindowSHOWtransactions::BedragenAanpassen(int modus) {
    if (modus != 1) return;
    DraaiDebetCredit();
    ToonTransacties();
}

// sDialoogWaarde carries the account both ways: it holds the current one as start value and is
// read back after exec. The result of exec is not used; an empty value keeps the old account.
void WindowSHOWtransactions::ChangeBankAccNumber() {
    sDialoogWaarde = sBankrekening;
    fBanknrInvoer::ImplicitInstance()->exec();
    if (!sDialoogWaarde.isEmpty()) sBankrekening = sDialoogWaarde;
    ToonTransacties();
}

void WindowSHOWtransactions::SwapDATES() {
    WisselDatums();
    ToonTransacties();
}

// An answer of 0 is the first button, text 296; any other answer shows text 298 and leaves the
// table untouched.
void WindowSHOWtransactions::IBANnrUITomschrijving() {
    if (host().message(sTaalTeksten[299] + QStringLiteral("\n\n") + sTaalTeksten[300],
                       {sTaalTeksten[296], sTaalTeksten[297]}) != 0) {
        host().message(sTaalTeksten[298]);
        return;
    }
    NeemIBANuitOmschrijving();
    ToonTransacties();
}

void WindowSHOWtransactions::ConvertCurrency() {
    if (host().message(sTaalTeksten[294] + QStringLiteral("\n\n") + sTaalTeksten[295],
                       {sTaalTeksten[296], sTaalTeksten[297]}) != 0) {
        host().message(sTaalTeksten[298]);
        return;
    }
    // The conversion runs first in the condition below, and the closing balance is computed only
    // after it reports a change.
    VensterValutaKeuze venster;
    // A cancelled or refused conversion changes no amount, so the closing balance stays as it is.
    if (ConverteerValuta(venster).bOmgezet && eindsaldo_)
        schrijfEindsaldo(EindsaldoUitTotaal(beginsaldo_ ? beginsaldo_->text() : QString()));
    ToonTransacties();
}

// The two checks are independent: a refusal is shown even when no field is set, and without a new
// balance the field keeps its text.
void WindowSHOWtransactions::schrijfEindsaldo(const Eindsaldo& eind) {
    if (eind.sSaldo && eindsaldo_) eindsaldo_->setText(*eind.sSaldo);
    if (!eind.sWeigering.isEmpty()) host().message(eind.sWeigering);
}

// Works with the sum of the last listing. The dialog is accepted even after a refusal, once its
// message has been shown.
void WindowSHOWtransactions::PBOK_Action() {
    schrijfEindsaldo(NieuwEindsaldo(somCenten_, beginsaldo_ ? beginsaldo_->text() : QString()));
    accept();
}
