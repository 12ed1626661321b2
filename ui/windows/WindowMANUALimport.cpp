/*
 * Lets the user import a file by hand: the file is shown as a grid, the user gives columns a
 * meaning and unticks rows, and the kept rows go to LeesBankbestand together with a control code.
 * Importeer sets the globals and runs the window, whose constructor already loads the file. Mouse
 * presses set iRowPRESS and iColPRESS, which the green column, the context menu and the choice
 * from it all work on. Each choice updates both the column heading and sStuurDataManueel, from
 * which PBconverteer_Pressed makes the control code.
 */
#include "ui/windows/WindowMANUALimport.h"

#include "ui_WindowMANUALimport.h"

#include "core/Conversie.h"
#include "core/Dataset.h"
#include "core/Host.h"
#include "core/StatementHeader.h"
#include "core/TextHelpers.h"
#include "import/LeesBankbestand.h"
#include "import/ManueleImport.h"
#include "ui/support/WindowPlacement.h"
#include "ui/windows/ManueelRasterModel.h"
#include "ui/windows/ModaleVensters.h"
#include "ui/windows/WindowSupport.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

using namespace Conversie;

namespace {

QPointer<WindowMANUALimport>& instance() {
    static QPointer<WindowMANUALimport> open;
    return open;
}

const QColor kGroen(0, 249, 0);

// Paints the window's cell background before the cell itself.
class RasterDelegate : public QStyledItemDelegate {
public:
    // The window is also the delegate's parent, so the delegate does not outlive the object it
    // paints for.
    RasterDelegate(WindowMANUALimport* venster) : QStyledItemDelegate(venster), venster_(venster) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        venster_->LBdataIN_PaintCellBackground(painter, option.rect, index.row(), index.column());
        // No focus frame: the green column shows where the user is.
        QStyleOptionViewItem opt(option);
        opt.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, opt, index);
    }

private:
    WindowMANUALimport* venster_;
};

}  // namespace

WindowMANUALimport* WindowMANUALimport::ImplicitInstance() {
    return windows::implicitInstance(instance(), [] { return new WindowMANUALimport; });
}

bool WindowMANUALimport::Importeer(const QString& bestand) {
    // Must come before ImplicitInstance, because the constructor loads this file through
    // Event_Opening.
    fInleesbestand = bestand;
    // Cleared first: cancelling only rejects the window, so the result is then false and not that
    // of an earlier import.
    bImportGelukt = false;
    ImplicitInstance()->exec();
    return bImportGelukt;
}

WindowMANUALimport::WindowMANUALimport() : ui(std::make_unique<Ui::WindowMANUALimport>()) {
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    windows::noAutoDefault(this);

    // Designed places: the grid grows with the window, the rest keeps its distance from the bottom.
    ontwerp_ = size();
    ontwerpRaster_ = ui->LBdataIN->geometry();
    // These widgets are remembered with their designed positions, from which resizeEvent moves
    // them down or up.
    for (QWidget* w : {static_cast<QWidget*>(ui->PBannuleer), static_cast<QWidget*>(ui->PBconverteer),
                       static_cast<QWidget*>(ui->LBuitleg), static_cast<QWidget*>(ui->LBuitlegRegels)})
        onderaan_.emplace_back(w, w->pos());

    model_ = new ManueelRasterModel(this);
    QTableView* lijst = ui->LBdataIN;
    lijst->setModel(model_);
    lijst->setItemDelegate(new RasterDelegate(this));
    QHeaderView* kop = lijst->horizontalHeader();
    kop->setSectionsClickable(true);
    kop->setSortIndicatorShown(false);
    kop->setSectionsMovable(false);
    kop->setStretchLastSection(false);
    // The user cannot drag the widths; they come from SHOWdataLB, by column type.
    kop->setSectionResizeMode(QHeaderView::Fixed);
    kop->setContextMenuPolicy(Qt::CustomContextMenu);
    // sectionPressed covers the left button only; the filter adds the right one, so that the
    // heading's menu is about the column it was opened on.
    kop->viewport()->installEventFilter(this);
    lijst->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lijst->verticalHeader()->setDefaultSectionSize(lijst->fontMetrics().height() + 8);

    connect(kop, &QHeaderView::sectionPressed, this, [this](int kolom) { LBdataIN_HeaderPressed(kolom); });
    // Presses are seen before the view acts on them: with any button, so that a right press makes
    // the column current before its menu is built, and also on a check box, which the view keeps
    // to itself.
    lijst->viewport()->installEventFilter(this);
    connect(lijst, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { contextMenu(ui->LBdataIN->viewport()->mapToGlobal(p)); });
    connect(kop, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { contextMenu(ui->LBdataIN->horizontalHeader()->mapToGlobal(p)); });
    connect(ui->PBannuleer, &QPushButton::clicked, this, &WindowMANUALimport::PBannuleer_Action);
    connect(ui->PBconverteer, &QPushButton::clicked, this, &WindowMANUALimport::PBconverteer_Pressed);

    // Comes last, since it needs the model, the header settings and the designed size in place.
    Event_Opening();
}

WindowMANUALimport::~WindowMANUALimport() {
    // The model shows the table: let go of it before the table goes.
    model_->toon(nullptr);
}

QTableView* WindowMANUALimport::LBdataIN() const { return ui->LBdataIN; }
QPushButton* WindowMANUALimport::PBannuleer() const { return ui->PBannuleer; }
QPushButton* WindowMANUALimport::PBconverteer() const { return ui->PBconverteer; }
QLabel* WindowMANUALimport::LBuitleg() const { return ui->LBuitleg; }
QLabel* WindowMANUALimport::LBuitlegRegels() const { return ui->LBuitlegRegels; }

void WindowMANUALimport::Event_Opening() {
    move(centredOver(windows::mainWindowGeometry(), size(), 3.0));
    setWindowTitle(sTaalTeksten[276]);
    ui->PBannuleer->setText(sTaalTeksten[103]);
    ui->PBconverteer->setText(sTaalTeksten[109]);
    ui->LBuitleg->setText(sTaalTeksten[274] + u':');
    ui->LBuitlegRegels->setText(sNormaliseerEOL(sTaalTeksten[275]));
    iColPRESS = 0;
    // The old table is freed by the next assignment, so the model must drop its pointer first.
    model_->toon(nullptr);
    DSdata = std::make_unique<Dataset>();
    // Without a file the window opens with an empty table that the model does not show.
    if (fInleesbestand.isEmpty()) return;
    LaadManueelBestand(*DSdata, fInleesbestand);
    SHOWdataLB();
}

void WindowMANUALimport::SHOWdataLB() {
    model_->toon(DSdata.get());
    QHeaderView* kop = ui->LBdataIN->horizontalHeader();
    const qint64 kolommen = DSdata ? DSdata->colcount : 0;
    // Table columns count from 1 and header sections from 0: column 1 sets the width of section 0.
    for (qint64 j = 1; j <= kolommen; ++j) kop->resizeSection(int(j - 1), iKolomBreedte(DSdata->GetType(j)));
    // Two characters per column, with "**" for a column without a meaning: 5 columns give ten
    // asterisks. Showing the table again therefore drops all earlier choices.
    sStuurDataManueel = sHerhaal(QStringLiteral("**"), kolommen);
}

void WindowMANUALimport::UpdateStuurData(int kolom, const QString& code) {
    // The qualification is needed: inside the class the plain name finds this method, which hides
    // the function of the same name.
    sStuurDataManueel = Conversie::UpdateStuurData(sStuurDataManueel, kolom, code);
}

bool WindowMANUALimport::LBdataIN_HeaderPressed(int column) {
    // Only the column changes; iRowPRESS keeps the row of the last cell press. The viewport is
    // repainted because the green background belongs to the cells of the whole column, not just
    // the one pressed.
    iColPRESS = column;
    ui->LBdataIN->viewport()->update();
    return false;
}

bool WindowMANUALimport::LBdataIN_CellPressed(int row, int column, int, int) {
    iRowPRESS = row;
    iColPRESS = column;
    ui->LBdataIN->viewport()->update();
    return false;
}

bool WindowMANUALimport::LBdataIN_PaintCellBackground(QPainter* g, const QRect& cel, int, int column) {
    // Column 0 never turns green: it takes no meaning, only the command to untick rows.
    if (column == iColPRESS && iColPRESS != 0) g->fillRect(cel, kGroen);
    return false;
}

bool WindowMANUALimport::LBdataIN_ConstructContextualMenu(QMenu* base, int, int) {
    // The menu depends on the last pressed column and not on the two coordinates, so the press
    // must have been handled before the menu is built.
    const int kolom = iColPRESS;
    if (kolom == 0) {
        base->addAction(kVanafHierUitvinken);
        return false;
    }
    // Leaves the menu empty, and contextMenu then shows nothing.
    if (kolom < 0) return false;

    auto submenu = [base](const QString& kop, const QStringList& keuzes) {
        // The submenu is a child of the base menu and goes with it when contextMenu returns.
        auto* menu = new QMenu(kop, base);
        for (const QString& keuze : keuzes) {
            // A single dash stands for a separator line and cannot be chosen.
            if (keuze == u"-")
                menu->addSeparator();
            else
                menu->addAction(keuze);
        }
        base->addMenu(menu);
    };
    base->addAction(sTaalTeksten[278]);
    base->addSeparator();
    submenu(sTaalTeksten[277], {QStringLiteral("Auto DATE")});
    submenu(sTaalTeksten[237],
            {sTaalTeksten[237], sTaalTeksten[279], sTaalTeksten[280], QStringLiteral("-"), sTaalTeksten[320],
             sTaalTeksten[321]});
    submenu(sTaalTeksten[281], {QStringLiteral("D(ebit)/C(redit)"), QStringLiteral("Bij / Af")});
    submenu(sTaalTeksten[53], {sTaalTeksten[53]});
    submenu(sTaalTeksten[282], {sTaalTeksten[282]});
    submenu(sTaalTeksten[283], {sTaalTeksten[283]});
    submenu(sTaalTeksten[284], {sTaalTeksten[240], sTaalTeksten[285], sTaalTeksten[286], QStringLiteral("EREF")});
    return false;
}

bool WindowMANUALimport::LBdataIN_ContextualMenuItemSelected(QAction* item) {
    if (!item) return false;
    // The choice is looked up by caption. One that KeuzeVoorCaption does not know changes nothing,
    // so a new menu item must be known there too.
    const auto keuze = KeuzeVoorCaption(item->text());
    if (!keuze) return false;
    if (keuze->bUitvinken) {
        // Starts at the row of the last cell press; a right press sets it in eventFilter before
        // the menu opens.
        model_->vinkVanaf(iRowPRESS);
        return false;
    }
    // Heading and code belong together: the heading shows the user the choice, and the code is
    // what the conversion gets.
    model_->zetKop(iColPRESS, item->text());
    UpdateStuurData(iColPRESS, keuze->sCode);
    return false;
}

void WindowMANUALimport::contextMenu(const QPoint& globaal) {
    QMenu menu(this);
    // A point on the header maps to a negative y here, which does no harm because the menu looks
    // only at iColPRESS.
    const QPoint p = ui->LBdataIN->viewport()->mapFromGlobal(globaal);
    LBdataIN_ConstructContextualMenu(&menu, p.x(), p.y());
    if (menu.isEmpty()) return;
    // exec gives nullptr when the menu is dismissed, which the handler ignores.
    LBdataIN_ContextualMenuItemSelected(menu.exec(globaal));
}

void WindowMANUALimport::PBannuleer_Action() { reject(); }

void WindowMANUALimport::PBconverteer_Pressed() {
    const std::vector<char>& overslaan = model_->overslaan();
    // Counted before anything is written, so a refusal leaves the lines and the control data as
    // they were. Exactly kMaxManueleRegels rows still pass; one more is refused.
    const qint64 behouden = iBehoudenRijen(overslaan, model_->rowCount());
    if (behouden > kMaxManueleRegels) {
        // The window stays open: the user can tick more rows or cancel.
        host().message(sTeVeelRegelsMelding(behouden));
        return;
    }
    qint64 aantal = 0;
    // Without a table the count stays 0, but sRegels still gets its dimension.
    if (DSdata)
        aantal = SchrijfManueleRegels(*DSdata, overslaan);
    else
        sRegels.redim(kMaxRegels);
    // The code needs the number of lines written, so it can only be made after them.
    const ManueleStuurcode code = MaakStuurcode(sStuurDataManueel, aantal);
    sStuurDataManueel = code.sGegevens;
    sDialoogTekst = code.tekst();
    // Called with an empty path, after sRegels, sStuurDataManueel and sDialoogTekst have been
    // filled; moving it up would run it on the values of an earlier import. It also has to finish
    // before accept, because Importeer reads bImportGelukt as soon as exec returns.
    LeesBankbestand(QString(), true);
    accept();
}

void WindowMANUALimport::keyPressEvent(QKeyEvent* event) {
    // Swallowed, so that Escape does not throw away the columns already chosen.
    if (isEscape(event)) return;
    QDialog::keyPressEvent(event);
}

void WindowMANUALimport::resizeEvent(QResizeEvent* event) {
    // Measured against the design: from 900 by 600 to 1000 by 650 the grid gets 100 wider and 50
    // higher, and the widgets below it move down 50 but not sideways. The lower bound of 0 keeps a
    // small window from giving the grid a negative size.
    const int dx = width() - ontwerp_.width();
    const int dy = height() - ontwerp_.height();
    ui->LBdataIN->setGeometry(ontwerpRaster_.x(), ontwerpRaster_.y(), std::max(ontwerpRaster_.width() + dx, 0),
                              std::max(ontwerpRaster_.height() + dy, 0));
    for (const auto& [w, plek] : onderaan_) w->move(plek.x(), plek.y() + dy);
    QDialog::resizeEvent(event);
}

bool WindowMANUALimport::eventFilter(QObject* watched, QEvent* event) {
    // The filter only watches: each path ends in the base class, which does not stop the event, so
    // the view and header still get the press.
    if (event->type() != QEvent::MouseButtonPress) return QDialog::eventFilter(watched, event);
    auto* muis = static_cast<QMouseEvent*>(event);
    const QPoint p = muis->position().toPoint();
    if (watched == ui->LBdataIN->viewport()) {
        const QModelIndex index = ui->LBdataIN->indexAt(p);
        // A press beside the cells leaves the current row and column alone, and a menu opened
        // there is still about the last pressed column.
        if (index.isValid()) {
            const QPoint inCel = p - ui->LBdataIN->visualRect(index).topLeft();
            LBdataIN_CellPressed(index.row(), index.column(), inCel.x(), inCel.y());
        }
    } else if (watched == ui->LBdataIN->horizontalHeader()->viewport() && muis->button() == Qt::RightButton) {
        // A left press reaches the header's own signal; a right press makes the column current too,
        // so that its menu follows.
        const int kolom = ui->LBdataIN->horizontalHeader()->logicalIndexAt(p);
        // To the right of the last section the index is -1, and the current column stays.
        if (kolom >= 0) LBdataIN_HeaderPressed(kolom);
    }
    return QDialog::eventFilter(watched, event);
}
