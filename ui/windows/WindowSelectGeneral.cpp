/*
 * Lets the user pick one row of the table in dsSelectie and hands back a text for it. The table
 * must be in dsSelectie before the window is made, because the constructor calls Event_Open, which
 * builds the model from it; kies keeps to this order. PBok_Action puts the answer both in
 * antwoord_, for kies, and in sSelectieResultaat, for code that reads the shared value.
 */
#include "ui/windows/WindowSelectGeneral.h"

#include "ui_WindowSelectGeneral.h"

#include "ui/support/DialogHandover.h"
#include "ui/windows/DialogKeys.h"
#include "ui/windows/PickListModel.h"
#include "ui/windows/WindowSupport.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScrollBar>

namespace {
QPointer<WindowSelectGeneral>& instance() {
    static QPointer<WindowSelectGeneral> open;
    return open;
}
const QString kKolomBreedtes = QStringLiteral("10%,55%,35%");
}  // namespace

WindowSelectGeneral* WindowSelectGeneral::ImplicitInstance() {
    return windows::implicitInstance(instance(), [] { return new WindowSelectGeneral; });
}

std::optional<QString> WindowSelectGeneral::kies(std::shared_ptr<Dataset> tabel) {
    Conversie::dsSelectie = std::move(tabel);
    WindowSelectGeneral* w = ImplicitInstance();
    QString antwoord;
    // The answer is copied while the accepted signal runs: the window is deleted on close, so w
    // must not be used after exec returns.
    connect(w, &QDialog::accepted, w, [w, &antwoord] { antwoord = w->antwoord_; });
    if (w->exec() != QDialog::Accepted) return std::nullopt;
    return antwoord;
}

WindowSelectGeneral::WindowSelectGeneral() : ui(std::make_unique<Ui::WindowSelectGeneral>()) {
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    windows::noAutoDefault(this);
    connect(ui->PBok, &QPushButton::clicked, this, &WindowSelectGeneral::PBok_Action);
    connect(ui->PBannuleren, &QPushButton::clicked, this, &WindowSelectGeneral::PBannuleren_Action);
    QHeaderView* kop = ui->LBselectGeneral->horizontalHeader();
    kop->setSectionsClickable(true);
    kop->setSectionResizeMode(QHeaderView::Interactive);
    kop->setStretchLastSection(true);
    connect(kop, &QHeaderView::sectionClicked, this, &WindowSelectGeneral::LBselectGeneral_HeaderPressed);
    ui->LBselectGeneral->verticalHeader()->hide();
    ui->LBselectGeneral->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                         QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    Event_Open();
}

WindowSelectGeneral::~WindowSelectGeneral() = default;

QTableView* WindowSelectGeneral::LBselectGeneral() const { return ui->LBselectGeneral; }
QPushButton* WindowSelectGeneral::PBok() const { return ui->PBok; }
QPushButton* WindowSelectGeneral::PBannuleren() const { return ui->PBannuleren; }

void WindowSelectGeneral::Event_Open() {
    // Set at the start, so that the close box, which runs neither button's code, leaves the
    // cancelled mark.
    Conversie::sSelectieResultaat = Conversie::kGeannuleerd;
    DataINset = Conversie::dsSelectie;
    model_ = new PickListModel(DataINset, this);
    ui->LBselectGeneral->setModel(model_);
    QTableView* lijst = ui->LBselectGeneral;
    // The width left for the columns, with the scroll bar's share taken off whether or not the bar
    // shows.
    const int binnen = lijst->width() - 2 * lijst->frameWidth() - lijst->verticalScrollBar()->sizeHint().width();
    const QList<int> breedtes = PickList::kolomBreedtes(kKolomBreedtes, model_->columnCount(), binnen);
    for (int c = 0; c < breedtes.size(); ++c) ui->LBselectGeneral->setColumnWidth(c, breedtes[c]);
    // The arrow is checked again after rows come or go, since the list itself keeps whether it is
    // sorted.
    connect(model_, &QAbstractItemModel::rowsInserted, this, &WindowSelectGeneral::showSortIndicator);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &WindowSelectGeneral::showSortIndicator);
    ui->PBannuleren->setText(windows::tekst(103));
    ui->PBok->setText(windows::tekst(102));
}

// The heading shows the sort direction only while the rows stand sorted.
void WindowSelectGeneral::showSortIndicator() {
    QHeaderView* kop = ui->LBselectGeneral->horizontalHeader();
    const int kolom = model_->list().gesorteerdOp();
    kop->setSortIndicatorShown(kolom >= 0);
    // A negative column means the rows are not sorted, so there is no direction to ask for.
    if (kolom < 0) return;
    const bool op = model_->list().richting(kolom) == PickList::Richting::Oplopend;
    kop->setSortIndicator(kolom, op ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void WindowSelectGeneral::PBok_Action() {
    // The selection comes in no fixed order, so the topmost row is sought: rows 5, 2 and 7 give 2.
    // Without a selection -1 goes to resultaat. antwoord_ must be set before accept, whose signal
    // kies listens to.
    int gekozen = -1;
    const QModelIndexList rijen = ui->LBselectGeneral->selectionModel()->selectedRows();
    for (const QModelIndex& r : rijen)
        if (gekozen < 0 || r.row() < gekozen) gekozen = r.row();
    antwoord_ = model_->list().resultaat(gekozen);
    Conversie::sSelectieResultaat = antwoord_;
    accept();
}

void WindowSelectGeneral::PBannuleren_Action() {
    Conversie::sSelectieResultaat = Conversie::kGeannuleerd;
    reject();
}

void WindowSelectGeneral::LBselectGeneral_HeaderPressed(int column) {
    // The model sorts first; the arrow then follows the direction it holds for that column.
    model_->sortByHeading(column);
    showSortIndicator();
}

void WindowSelectGeneral::keyPressEvent(QKeyEvent* event) {
    // A key for which ignoreDialogKey returns true does not reach QDialog's own handling.
    if (!ignoreDialogKey(event)) QDialog::keyPressEvent(event);
}
