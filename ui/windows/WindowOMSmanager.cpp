/*
 * Lets the user set use, priority and reference boxes for the description columns of an import
 * layout and puts the result back into sGegevens. The window owns the rows and the model edits
 * them in place through a reference. A ticked box travels from setData through the callback to
 * LBomschOPTIES_CellAction, which adjusts the row and has the view redraw it. Rows are built from
 * sGegevens while the window is constructed, so the layout must be ready by then.
 */
#include "ui/windows/WindowOMSmanager.h"

#include "ui_WindowOMSmanager.h"

#include "core/Conversie.h"
#include "import/ImportState.h"
#include "import/LeesBankbestand.h"
#include "ui/support/WindowPlacement.h"
#include "ui/windows/ModaleVensters.h"
#include "ui/windows/TekstTabelModel.h"
#include "ui/windows/WindowSupport.h"

#include <QAbstractTableModel>
#include <QKeyEvent>

#include <functional>

using namespace Conversie;

// The rows of the window: three boxes and the sample text. A changed box goes to the window's
// handler, which brings the row into line.
class OmschrijvingModel : public QAbstractTableModel {
public:
    OmschrijvingModel(std::vector<OmschrijvingRij>& rijen, std::function<void(int, int)> gewijzigd, QObject* parent)
        : QAbstractTableModel(parent), rijen_(rijen), gewijzigd_(std::move(gewijzigd)) {}

    // Sends no signal of its own; Event_Opening calls it before SHOWROW, whose model reset makes
    // the view read everything afresh.
    void zetKoppen(const QStringList& koppen) { koppen_ = koppen; }
    // A full reset, since a rebuilt list can have another number of rows; for changed boxes in one
    // row rijGewijzigd is enough.
    void vernieuw() {
        beginResetModel();
        endResetModel();
    }
    // Covers all four columns, because adjusting a row can change other boxes than the one
    // pressed.
    void rijGewijzigd(int rij) { emit dataChanged(index(rij, 0), index(rij, 3)); }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(rijen_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 4; }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        const OmschrijvingRij& r = rijen_[size_t(index.row())];
        // Column 3 has only text and columns 0 to 2 have only a check state. For a row with bLaag
        // set, column 1 gives Checked for the check role and nothing for the display role.
        if (index.column() == 3) return role == Qt::DisplayRole ? QVariant(r.sVoorbeeld) : QVariant();
        if (role != Qt::CheckStateRole) return {};
        const bool aan = index.column() == 0 ? r.bGebruik : index.column() == 1 ? r.bLaag : r.bEref;
        return aan ? Qt::Checked : Qt::Unchecked;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid() || index.column() > 2 || role != Qt::CheckStateRole) return false;
        OmschrijvingRij& r = rijen_[size_t(index.row())];
        // Anything but fully checked, a partial check included, counts as off.
        const bool aan = Qt::CheckState(value.toInt()) == Qt::Checked;
        (index.column() == 0 ? r.bGebruik : index.column() == 1 ? r.bLaag : r.bEref) = aan;
        // The new value must be in the row before this call, as the handler works from the row.
        // The handler also sends dataChanged, which setData itself does not.
        gewijzigd_(index.row(), index.column());
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (index.column() < 3) f |= Qt::ItemIsUserCheckable;
        return f;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // A section without a heading gets an empty string, as value() accepts an index outside
        // the list. Row headings come from the base class, which numbers them from 1.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return koppen_.value(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    std::vector<OmschrijvingRij>& rijen_;
    std::function<void(int, int)> gewijzigd_;
    QStringList koppen_;
};

namespace {
QPointer<WindowOMSmanager>& instance() {
    static QPointer<WindowOMSmanager> open;
    return open;
}
}  // namespace

WindowOMSmanager* WindowOMSmanager::ImplicitInstance() {
    return windows::implicitInstance(instance(), [] { return new WindowOMSmanager; });
}

void WindowOMSmanager::Toon() { ImplicitInstance()->exec(); }

WindowOMSmanager::WindowOMSmanager() : ui(std::make_unique<Ui::WindowOMSmanager>()) {
    ui->setupUi(this);
    richtVensterIn(this);
    // The model has to exist before Event_Opening, which uses model_ at once. As a child of the
    // window it is deleted along with it, so the captured pointer does not outlast its target.
    model_ = new OmschrijvingModel(
        rijen_, [this](int rij, int kolom) { LBomschOPTIES_CellAction(rij, kolom); }, this);
    ui->LBomschOPTIES->setModel(model_);
    connect(ui->PBOK, &QPushButton::clicked, this, &WindowOMSmanager::PBOK_Action);
    Event_Opening();
}

WindowOMSmanager::~WindowOMSmanager() = default;

QTableView* WindowOMSmanager::LBomschOPTIES() const { return ui->LBomschOPTIES; }
QPushButton* WindowOMSmanager::PBOK() const { return ui->PBOK; }
QLabel* WindowOMSmanager::LBuitleg() const { return ui->LBuitleg; }

void WindowOMSmanager::Event_Opening() {
    move(centredOver(windows::mainWindowGeometry(), size(), 3.0));
    model_->zetKoppen({sTaalTeksten[217], sTaalTeksten[218], QStringLiteral("EREF"), sTaalTeksten[219]});
    zetKolomBreedtes(ui->LBomschOPTIES, QStringLiteral("10%,10%,10%,70%"));
    setWindowTitle(sTaalTeksten[216]);
    ui->PBOK->setText(sTaalTeksten[102]);
    ui->LBuitleg->setText(sTaalTeksten[220]);
    SHOWROW();
}

void WindowOMSmanager::SHOWROW() {
    // Builds the list anew from the layout, so ticks not yet confirmed with OK are dropped.
    rijen_ = OmschrijvingRijen(sGegevens);
    // A workbook import gives its sample row; a text import's sample is its first line.
    if (const QStringList& werkmapRij = OmschrijvingVoorbeeld(); !werkmapRij.isEmpty())
        VulVoorbeelden(rijen_, werkmapRij);
    else
        VulVoorbeelden(rijen_);
    model_->vernieuw();
}

void WindowOMSmanager::LBomschOPTIES_CellAction(int row, int) {
    // The method is public, so the row is checked here; the negative test comes first because the
    // cast would turn -1 into a huge number.
    if (row < 0 || size_t(row) >= rijen_.size()) return;
    RegelVakjes(rijen_[size_t(row)]);
    model_->rijGewijzigd(row);
}

void WindowOMSmanager::PBOK_Action() {
    // The present sGegevens is input as well as result, so the rows must still belong to the
    // layout it holds at this moment.
    sGegevens = SchrijfOmschrijvingen(sGegevens, rijen_);
    accept();
}

void WindowOMSmanager::keyPressEvent(QKeyEvent* event) {
    // Without this, QDialog would close the window on Escape as a cancel.
    if (isEscape(event)) return;
    QDialog::keyPressEvent(event);
}
