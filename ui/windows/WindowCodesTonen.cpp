/*
 * Lists the active bank definitions and lets the user delete one from a context menu. Showcodes
 * copies the global tables sStuurHerkenning and sStuurBanknaam into the model; after a deletion it
 * runs again, so that list and tables stay in step. The menu works in two stages that share
 * iSelRow: building it stores the row under the pointer, and handling the choice deletes that row.
 */
#include "ui/windows/WindowCodesTonen.h"

#include "ui_WindowCodesTonen.h"

#include "bankdefs/BankdefinitieBeheer.h"
#include "core/Conversie.h"
#include "ui/windows/ModaleVensters.h"
#include "ui/windows/TekstTabelModel.h"
#include "ui/windows/WindowSupport.h"

#include <QKeyEvent>
#include <QMenu>

using namespace Conversie;

WindowCodesTonen* WindowCodesTonen::ImplicitInstance() {
    return windows::implicitInstance<WindowCodesTonen>([] { return new WindowCodesTonen; });
}

WindowCodesTonen::WindowCodesTonen() : ui(std::make_unique<Ui::WindowCodesTonen>()) {
    ui->setupUi(this);
    richtVensterIn(this);
    // The window is the model's parent and deletes it; the three columns match the three headings,
    // widths and cells per row set below.
    model_ = new TekstTabelModel(3, this);
    ui->LBcodes->setModel(model_);
    connect(ui->LBcodes, &QWidget::customContextMenuRequested, this, &WindowCodesTonen::contextMenu);
    connect(ui->PBOK, &QPushButton::clicked, this, &WindowCodesTonen::PBOK_Action);
}

WindowCodesTonen::~WindowCodesTonen() = default;

QTableView* WindowCodesTonen::LBcodes() const { return ui->LBcodes; }
QPushButton* WindowCodesTonen::PBOK() const { return ui->PBOK; }

void WindowCodesTonen::keyPressEvent(QKeyEvent* event) {
    if (isEscape(event)) return;
    QDialog::keyPressEvent(event);
}

void WindowCodesTonen::Event_Open() {
    plaatsOverHoofdscherm(this);
    setWindowTitle(sTaalTeksten[108]);
    ui->PBOK->setText(sTaalTeksten[102]);
    model_->zetKoppen({sTaalTeksten[106], sTaalTeksten[107], QStringLiteral(" ")});
    zetKolomBreedtes(ui->LBcodes, QStringLiteral("50%,30%,20%"));
    Showcodes();
}

void WindowCodesTonen::Showcodes() {
    QList<QStringList> rijen;
    rijen.reserve(std::max(iAantalStuurcodes, 0));
    // The tables count from 1, the list from 0: entry 1 lands in list row 0. A negative count
    // gives an empty list, and the max above keeps reserve from getting it.
    for (int i = 1; i <= iAantalStuurcodes; ++i) rijen.append({sStuurHerkenning[i], sStuurBanknaam[i], QString()});
    model_->zetRijen(std::move(rijen));
}

bool WindowCodesTonen::LBcodes_ConstructContextualMenu(QMenu* menu, const QPoint& punt) {
    menu->addAction(sTaalTeksten[104]);
    iSelRow = ui->LBcodes->rowAt(punt.y());
    return true;
}

bool WindowCodesTonen::LBcodes_ContextualMenuAction(QAction* item) {
    // The item is recognised by its caption, so this must be the same text entry that the menu was
    // built with.
    if (!item || item->text() != sTaalTeksten[104]) return true;
    // Below the last row rowAt gave -1, and then nothing is deleted. With 4 rows, 0 to 3 pass, and
    // row 3 deletes definition 4.
    if (iSelRow < 0 || iSelRow >= model_->rowCount()) return true;
    // The list mirrors the active table row for row: the chosen row is the one deleted, also when
    // another row carries the same rule.
    VerwijderBankdefinitie(iSelRow + 1);
    // Definitions behind the deleted one have moved up, so the rows must be read again before the
    // next choice.
    Showcodes();
    return true;
}

void WindowCodesTonen::contextMenu(const QPoint& punt) {
    QMenu menu(this);
    LBcodes_ConstructContextualMenu(&menu, punt);
    LBcodes_ContextualMenuAction(menu.exec(ui->LBcodes->viewport()->mapToGlobal(punt)));
}

void WindowCodesTonen::PBOK_Action() { accept(); }
