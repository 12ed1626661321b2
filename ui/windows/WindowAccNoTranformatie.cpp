/*
 * Shows the table of old and new account numbers in a modal window and passes each edit on to the
 * stored transformations. Adding and deleting follow one path: read the fields or the remembered
 * row, call the storage function, report its outcome, then let Tonen read the table again. iSelRow
 * is shared by clicking, double-clicking and the context menu, and can be -1 or out of date, so it
 * is checked before each use. A generated number comes back from its own window through the shared
 * sSelectieResultaat.
 */
#include "ui/windows/WindowAccNoTranformatie.h"

#include "ui_WindowAccNoTranformatie.h"

#include "core/Conversie.h"
#include "core/Host.h"
#include "core/TextHelpers.h"
#include "settings/AccountTransformation.h"
#include "ui/support/DialogHandover.h"
#include "ui/windows/ModaleVensters.h"
#include "ui/windows/TekstTabelModel.h"
#include "ui/windows/WindowGenerateIBAN.h"
#include "ui/windows/WindowSupport.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>

using namespace Conversie;

WindowAccNoTranformatie* WindowAccNoTranformatie::ImplicitInstance() {
    // The constructor is private; a lambda written inside the class may still call it, so the
    // shared helper can make the window.
    return windows::implicitInstance<WindowAccNoTranformatie>([] { return new WindowAccNoTranformatie; });
}

WindowAccNoTranformatie::WindowAccNoTranformatie() : ui(std::make_unique<Ui::WindowAccNoTranformatie>()) {
    ui->setupUi(this);
    richtVensterIn(this);
    // A document window, not a dialog frame; its opener still shows it modally.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The bold font is meant for the title of the group box, but a child widget inherits its
    // parent's font. The label inside is therefore set back to normal weight.
    QFont vet = ui->GPuitleg->font();
    vet.setBold(true);
    ui->GPuitleg->setFont(vet);
    QFont gewoon = ui->LBuitleg->font();
    gewoon.setBold(false);
    ui->LBuitleg->setFont(gewoon);

    model_ = new TekstTabelModel(2, this);
    ui->LBrekeningen->setModel(model_);
    // No widths are set: the two columns share the width evenly.
    ui->LBrekeningen->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ui->LBrekeningen->horizontalHeader()->setSectionsClickable(false);

    // pressed comes before doubleClicked, so iSelRow already holds the row when
    // LBrekeningen_DoubleClick reads it.
    connect(ui->LBrekeningen, &QAbstractItemView::pressed, this, &WindowAccNoTranformatie::LBrekeningen_CellClick);
    connect(ui->LBrekeningen, &QAbstractItemView::doubleClicked, this,
            &WindowAccNoTranformatie::LBrekeningen_DoubleClick);
    connect(ui->LBrekeningen, &QWidget::customContextMenuRequested, this, &WindowAccNoTranformatie::contextMenu);
    connect(ui->PBgenereerFictief, &QPushButton::clicked, this, &WindowAccNoTranformatie::PBgenereerFictief_Action);
    connect(ui->PBtoevoegen, &QPushButton::clicked, this, &WindowAccNoTranformatie::PBtoevoegen_Action);
    connect(ui->PBok, &QPushButton::clicked, this, &WindowAccNoTranformatie::PBok_Action);
}

WindowAccNoTranformatie::~WindowAccNoTranformatie() = default;

QTableView* WindowAccNoTranformatie::LBrekeningen() const { return ui->LBrekeningen; }
QLabel* WindowAccNoTranformatie::LBoud() const { return ui->LBoud; }
QLabel* WindowAccNoTranformatie::LBnieuw() const { return ui->LBnieuw; }
QLineEdit* WindowAccNoTranformatie::TFoud() const { return ui->TFoud; }
QLineEdit* WindowAccNoTranformatie::TFnieuw() const { return ui->TFnieuw; }
QPushButton* WindowAccNoTranformatie::PBgenereerFictief() const { return ui->PBgenereerFictief; }
QPushButton* WindowAccNoTranformatie::PBtoevoegen() const { return ui->PBtoevoegen; }
QPushButton* WindowAccNoTranformatie::PBok() const { return ui->PBok; }
QCheckBox* WindowAccNoTranformatie::CBibanTranformatieAANuit() const { return ui->CBibanTranformatieAANuit; }
QGroupBox* WindowAccNoTranformatie::GPuitleg() const { return ui->GPuitleg; }
QLabel* WindowAccNoTranformatie::LBuitleg() const { return ui->LBuitleg; }

void WindowAccNoTranformatie::keyPressEvent(QKeyEvent* event) {
    // Escape stops here; QDialog would reject the window on it.
    if (isEscape(event)) return;
    QDialog::keyPressEvent(event);
}

// Runs at the first showing. The check box is set before its signal is connected, and a repeated
// run would not connect it twice.
void WindowAccNoTranformatie::Event_Open() {
    plaatsOverHoofdscherm(this);
    ui->CBibanTranformatieAANuit->setChecked(bTransformatieAan());
    // Connected only now: setting the box from the setting is no change by the user.
    connect(ui->CBibanTranformatieAANuit, &QCheckBox::toggled, this,
            &WindowAccNoTranformatie::CBibanTranformatieAANuit_Action, Qt::UniqueConnection);

    setWindowTitle(sTaalTeksten[301]);
    ui->GPuitleg->setTitle(sTaalTeksten[274]);
    ui->LBuitleg->setText(sNormaliseerEOL(sTaalTeksten[304]));
    ui->PBok->setText(sTaalTeksten[102]);
    ui->PBtoevoegen->setText(sTaalTeksten[105]);
    ui->PBgenereerFictief->setText(sTaalTeksten[268]);
    ui->CBibanTranformatieAANuit->setText(sTaalTeksten[305]);
    ui->LBoud->setText(sTaalTeksten[302]);
    ui->LBnieuw->setText(sTaalTeksten[303]);
    Tonen();
}

void WindowAccNoTranformatie::Tonen() {
    std::vector<Transformatie> rijen;
    const TransformatieUitkomst uitkomst = LeesTransformaties(rijen);
    // After a failed read the list keeps the rows it had.
    if (!uitkomst.gelukt()) {
        host().message(uitkomst.sMelding);
        return;
    }
    model_->zetKoppen({sTaalTeksten[308], sTaalTeksten[309]});
    QList<QStringList> lijst;
    lijst.reserve(qsizetype(rijen.size()));
    // The old number goes into column 0, where deleting looks for it.
    for (const Transformatie& t : rijen) lijst.append({t.sOud, t.sNieuw});
    model_->zetRijen(std::move(lijst));
}

void WindowAccNoTranformatie::LBrekeningen_CellClick(const QModelIndex& index) {
    // A press outside the rows leaves the earlier row remembered.
    if (index.isValid()) iSelRow = index.row();
}

void WindowAccNoTranformatie::LBrekeningen_DoubleClick() {
    // Covers an empty list, where the starting value 0 is no row, and the -1 that the context menu
    // leaves when it is opened below the last row.
    if (iSelRow < 0 || iSelRow >= model_->rowCount()) return;
    ui->TFoud->setText(model_->tekst(iSelRow, 0));
    ui->TFnieuw->setText(model_->tekst(iSelRow, 1));
}

void WindowAccNoTranformatie::LBrekeningen_ConstructContextualMenu(QMenu* menu, const QPoint& punt) {
    menu->addAction(sTaalTeksten[104]);
    iSelRow = ui->LBrekeningen->rowAt(punt.y());
}

bool WindowAccNoTranformatie::LBrekeningen_ContextualMenuAction(QAction* item) {
    // The item is recognized by its text, so it must be the same text that the menu was built
    // with. A dismissed menu counts as handled.
    if (!item || item->text() != sTaalTeksten[104]) return true;
    if (iSelRow < 0 || iSelRow >= model_->rowCount()) return false;
    // The old number is the key of the deletion, and it is read before the row leaves the model.
    const TransformatieUitkomst uitkomst = VerwijderTransformatie(model_->tekst(iSelRow, 0));
    // Without a database the list stays as it is, since reading it again would fail too.
    if (uitkomst.soort == TransformatieUitkomst::GeenVerbinding) {
        host().message(uitkomst.sMelding);
        return false;
    }
    if (uitkomst.gelukt())
        model_->verwijderRij(iSelRow);
    else
        host().message(uitkomst.sMelding);
    // Reads the table again after success and failure alike. Should that fail, a deleted row is
    // already gone from the list.
    Tonen();
    return true;
}

void WindowAccNoTranformatie::contextMenu(const QPoint& punt) {
    QMenu menu(this);
    LBrekeningen_ConstructContextualMenu(&menu, punt);
    // exec() waits for the choice and gives nullptr when the menu is dismissed. The point is in
    // viewport coordinates, so the viewport has to do the mapping, not the table, whose header
    // would shift it.
    LBrekeningen_ContextualMenuAction(menu.exec(ui->LBrekeningen->viewport()->mapToGlobal(punt)));
}

void WindowAccNoTranformatie::PBtoevoegen_Action() {
    const TransformatieUitkomst uitkomst = BewaarTransformatie(ui->TFoud->text(), ui->TFnieuw->text());
    switch (uitkomst.soort) {
    case TransformatieUitkomst::GeenVerbinding:
        host().message(uitkomst.sMelding);
        // This outcome and empty input return at once, as the table has not changed; the other
        // outcomes go on to Tonen.
        return;
    case TransformatieUitkomst::LegeInvoer:
        host().message(sTaalTeksten[306]);
        return;
    case TransformatieUitkomst::Gelukt:
        host().message(sTaalTeksten[307]);
        break;
    default:
        host().message(uitkomst.sMelding);
        break;
    }
    Tonen();
}

void WindowAccNoTranformatie::PBgenereerFictief_Action() {
    // Set beforehand as the mark for no result: if the other window closes without writing a
    // number, the new-number field keeps its text.
    sSelectieResultaat = kGeannuleerd;
    WindowGenerateIBAN::ImplicitInstance()->exec();
    if (sSelectieResultaat != kGeannuleerd) ui->TFnieuw->setText(sSelectieResultaat);
}

void WindowAccNoTranformatie::PBok_Action() { accept(); }

void WindowAccNoTranformatie::CBibanTranformatieAANuit_Action(bool aan) { ZetTransformatie(aan); }
