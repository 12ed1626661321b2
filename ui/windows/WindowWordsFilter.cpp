/*
 * Edits a working copy of the filter words and stores it on OK. The model holds that copy:
 * Event_Open fills it from the settings at the first show, adding and deleting change just the
 * model, and PBOK_Action reads it back through woorden and saves it. Cancelling drops the copy, so
 * the stored list stays as it was.
 */
#include "ui/windows/WindowWordsFilter.h"

#include "ui_WindowWordsFilter.h"

#include "core/Conversie.h"
#include "settings/FilterWoorden.h"
#include "ui/windows/ModaleVensters.h"
#include "ui/windows/TekstTabelModel.h"
#include "ui/windows/WindowSupport.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>

using namespace Conversie;

namespace {
// Becomes null when the window is destroyed, so that a new one can be made.
QPointer<WindowWordsFilter>& instance() {
    static QPointer<WindowWordsFilter> open;
    return open;
}
}  // namespace

WindowWordsFilter* WindowWordsFilter::ImplicitInstance() {
    return windows::implicitInstance(instance(), [] { return new WindowWordsFilter; });
}

WindowWordsFilter::WindowWordsFilter() : ui(std::make_unique<Ui::WindowWordsFilter>()) {
    ui->setupUi(this);
    richtVensterIn(this);
    model_ = new TekstTabelModel(1, this);
    ui->LBfilter->setModel(model_);
    ui->LBfilter->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ui->LBfilter->verticalHeader()->setDefaultSectionSize(ui->LBfilter->fontMetrics().height() + 6);
    connect(ui->PBadd, &QPushButton::clicked, this, &WindowWordsFilter::PBadd_Action);
    connect(ui->PBdelete, &QPushButton::clicked, this, &WindowWordsFilter::PBdelete_Action);
    connect(ui->PBcancel, &QPushButton::clicked, this, &WindowWordsFilter::PBcancel_Action);
    connect(ui->PBOK, &QPushButton::clicked, this, &WindowWordsFilter::PBOK_Action);
}

WindowWordsFilter::~WindowWordsFilter() = default;

QTableView* WindowWordsFilter::LBfilter() const { return ui->LBfilter; }
QLabel* WindowWordsFilter::Label1() const { return ui->Label1; }
QPushButton* WindowWordsFilter::PBadd() const { return ui->PBadd; }
QLineEdit* WindowWordsFilter::TFtoevoegen() const { return ui->TFtoevoegen; }
QPushButton* WindowWordsFilter::PBdelete() const { return ui->PBdelete; }
QPushButton* WindowWordsFilter::PBcancel() const { return ui->PBcancel; }
QPushButton* WindowWordsFilter::PBOK() const { return ui->PBOK; }

QStringList WindowWordsFilter::woorden() const {
    QStringList uit;
    for (int r = 0; r < model_->rowCount(); ++r) uit << model_->tekst(r, 0);
    return uit;
}

// Replaces all rows at once, each word as a row of one cell.
void WindowWordsFilter::zetWoorden(const QStringList& woorden) {
    QList<QStringList> rijen;
    rijen.reserve(woorden.size());
    for (const QString& w : woorden) rijen.append({w});
    model_->zetRijen(std::move(rijen));
}

void WindowWordsFilter::showEvent(QShowEvent* event) {
    // The stored words are read once per window; showing the same window again keeps changes that
    // are not yet saved.
    if (!geopend_) {
        geopend_ = true;
        Event_Open();
    }
    QDialog::showEvent(event);
}

void WindowWordsFilter::keyPressEvent(QKeyEvent* event) {
    // Escape stops here, because QDialog would reject on it and the changes would be lost.
    if (isEscape(event)) return;
    QDialog::keyPressEvent(event);
}

void WindowWordsFilter::Event_Open() {
    plaatsOverHoofdscherm(this);
    zetWoorden(LeesFilterWoorden());
    ui->PBadd->setText(sTaalTeksten[105]);
    ui->PBdelete->setText(sTaalTeksten[104]);
    ui->PBOK->setText(sTaalTeksten[102]);
    ui->PBcancel->setText(sTaalTeksten[103]);
    setWindowTitle(sTaalTeksten[116]);
    ui->Label1->setText(sTaalTeksten[116]);
}

void WindowWordsFilter::PBadd_Action() {
    const QString getypt = ui->TFtoevoegen->text();
    if (getypt.isEmpty()) return;
    // The word goes to the end and the whole list is set anew. A word already listed is added
    // again, and the input field keeps its text.
    QStringList lijst = woorden();
    lijst << sFilterWoord(getypt);
    zetWoorden(lijst);
}

void WindowWordsFilter::PBdelete_Action() {
    const QModelIndexList gekozen = ui->LBfilter->selectionModel()->selectedRows();
    QList<int> rijen;
    for (const QModelIndex& i : gekozen) rijen << i.row();
    // Rows are deleted from the bottom up because each deletion moves the later rows up: with 1
    // and 3 chosen, deleting 1 first would turn 3 into 2.
    std::sort(rijen.begin(), rijen.end(), std::greater<int>());
    for (int r : rijen) model_->verwijderRij(r);
}

void WindowWordsFilter::PBcancel_Action() { reject(); }

void WindowWordsFilter::PBOK_Action() {
    BewaarFilterWoorden(woorden());
    accept();
}
