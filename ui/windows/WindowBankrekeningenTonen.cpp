/*
 * Lists the stored bank accounts with balance, currency and period in a modal window and lets the
 * user delete one through the context menu. Showrekeningen fills the list from the stored
 * overview, at opening and again after a deletion. iSelRow carries the row from building the menu
 * to handling the choice, so the two must run in that order.
 */
#include "ui/windows/WindowBankrekeningenTonen.h"

#include "ui_WindowBankrekeningenTonen.h"

#include "banking/RekeningInvoer.h"
#include "core/Conversie.h"
#include "settings/BankAccDetails.h"
#include "ui/windows/ModaleVensters.h"
#include "ui/windows/TekstTabelModel.h"
#include "ui/windows/WindowSupport.h"

#include <QKeyEvent>
#include <QMenu>

using namespace Conversie;

WindowBankrekeningenTonen* WindowBankrekeningenTonen::ImplicitInstance() {
    return windows::implicitInstance<WindowBankrekeningenTonen>([] { return new WindowBankrekeningenTonen; });
}

WindowBankrekeningenTonen::WindowBankrekeningenTonen() : ui(std::make_unique<Ui::WindowBankrekeningenTonen>()) {
    ui->setupUi(this);
    richtVensterIn(this);
    // The five columns must keep the same order in the headers and in the rows that Showrekeningen
    // builds.
    model_ = new TekstTabelModel(5, this);
    ui->LBbankaccounts->setModel(model_);
    connect(ui->LBbankaccounts, &QWidget::customContextMenuRequested, this, &WindowBankrekeningenTonen::contextMenu);
    connect(ui->PBOK, &QPushButton::clicked, this, &WindowBankrekeningenTonen::PBOK_Action);
}

WindowBankrekeningenTonen::~WindowBankrekeningenTonen() = default;

QTableView* WindowBankrekeningenTonen::LBbankaccounts() const { return ui->LBbankaccounts; }
QPushButton* WindowBankrekeningenTonen::PBOK() const { return ui->PBOK; }

void WindowBankrekeningenTonen::keyPressEvent(QKeyEvent* event) {
    if (isEscape(event)) return;
    QDialog::keyPressEvent(event);
}

void WindowBankrekeningenTonen::Event_Open() {
    plaatsOverHoofdscherm(this);
    setWindowTitle(sTaalTeksten[50]);
    ui->PBOK->setText(sTaalTeksten[102]);
    model_->zetKoppen({sTaalTeksten[22], sTaalTeksten[203], sTaalTeksten[53], sTaalTeksten[51], sTaalTeksten[52]});
    // Column 1 holds the balance; aligned right, the amounts line up.
    model_->zetUitlijning(1, Qt::AlignRight | Qt::AlignVCenter);
    zetKolomBreedtes(ui->LBbankaccounts, QStringLiteral("30%,20%,10%, 20%,20%"));
    Showrekeningen();
}

void WindowBankrekeningenTonen::Showrekeningen() {
    RekeningOverzicht overzicht;
    LeesRekeningOverzicht(overzicht);
    QList<QStringList> rijen;
    rijen.reserve(qsizetype(overzicht.rekeningen.size()));
    for (const BankAccDetails& r : overzicht.rekeningen)
        rijen.append({r.Bankrekening, Rekeninginvoer::sSaldoTekst(r.Saldo), r.Valuta, r.Begindatum, r.Einddatum});
    model_->zetRijen(std::move(rijen));
}

bool WindowBankrekeningenTonen::LBbankaccounts_ConstructContextualMenu(QMenu* menu, const QPoint& punt) {
    menu->addAction(sTaalTeksten[104]);
    // rowAt gives -1 below the last row. The menu still opens there, and the choice then does
    // nothing.
    iSelRow = ui->LBbankaccounts->rowAt(punt.y());
    return true;
}

bool WindowBankrekeningenTonen::LBbankaccounts_ContextualMenuAction(QAction* item) {
    if (!item) return true;
    // The row is checked again here, because the menu can be opened where there is no row.
    if (item->text() == sTaalTeksten[104] && iSelRow >= 0 && iSelRow < model_->rowCount()) {
        BankAccDetails rekening;
        // Only the account number from column 0 is filled in; the other fields keep their defaults
        // when DELBank is called.
        rekening.Bankrekening = model_->tekst(iSelRow, 0);
        rekening.DELBank();
        Showrekeningen();
    }
    return true;
}

void WindowBankrekeningenTonen::contextMenu(const QPoint& punt) {
    QMenu menu(this);
    LBbankaccounts_ConstructContextualMenu(&menu, punt);
    // The menu blocks until a choice is made. A dismissed menu passes nullptr, which the handler
    // accepts.
    LBbankaccounts_ContextualMenuAction(menu.exec(ui->LBbankaccounts->viewport()->mapToGlobal(punt)));
}

void WindowBankrekeningenTonen::PBOK_Action() { accept(); }
