/*
 * Shows one month as a calendar and stores the day the user releases the mouse on. Input and
 * output both go through DatepickData: position, year range and date must be set before
 * ImplicitInstance creates the window, because the constructor already reads them. The menus and
 * the canvas share CURdate_, whose year and month follow the menus, so that a click only has to
 * supply the day.
 */
#include "ui/windows/WindowDatepick.h"

#include "ui_WindowDatepick.h"

#include "settings/Language.h"
#include "ui/support/Calendar.h"
#include "ui/windows/DatepickData.h"
#include "ui/windows/WindowSupport.h"

#include <algorithm>

namespace {
QPointer<WindowDatepick>& instance() {
    // A QPointer turns null when its window is deleted, which WA_DeleteOnClose does on closing, so
    // no stale pointer stays behind.
    static QPointer<WindowDatepick> open;
    return open;
}
}  // namespace

WindowDatepick* WindowDatepick::ImplicitInstance() {
    return windows::implicitInstance(instance(), [] { return new WindowDatepick; });
}

WindowDatepick::WindowDatepick() : ui(std::make_unique<Ui::WindowDatepick>()) {
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());
    // Runs before the connects, so filling the menus does not fire the change handlers halfway;
    // Event_Open calls PMmaand_Change itself once both menus are set.
    Event_Open();
    connect(ui->PMmaand, &QComboBox::currentIndexChanged, this, &WindowDatepick::PMmaand_Change);
    connect(ui->PMjaar, &QComboBox::currentIndexChanged, this, &WindowDatepick::PMjaar_Change);
    connect(ui->CanvasDate, &DatepickCanvas::released, this, &WindowDatepick::CanvasDate_MouseUp);
}

WindowDatepick::~WindowDatepick() = default;

QComboBox* WindowDatepick::PMmaand() const { return ui->PMmaand; }
DatepickCanvas* WindowDatepick::CanvasDate() const { return ui->CanvasDate; }
QComboBox* WindowDatepick::PMjaar() const { return ui->PMjaar; }

void WindowDatepick::Event_Open() {
    setGeometry(QRect(QPoint(DatepickData::iLinks, DatepickData::iBoven), size()));
    ui->PMmaand->clear();
    ui->PMmaand->addItems(Calendar::maandNamen(Conversie::sTaalCode));
    CURdate_ = DatepickData::dtDatum.date();
    if (!CURdate_.isValid()) CURdate_ = QDate::currentDate();
    ui->PMmaand->setCurrentIndex(CURdate_.month() - 1);
    ui->PMjaar->clear();
    // A last year before the first one still leaves one year to choose.
    const int eerste = DatepickData::iEersteJaar, laatste = std::max(DatepickData::iLaatsteJaar, eerste);
    for (int jaar = eerste; jaar <= laatste; ++jaar) ui->PMjaar->addItem(QString::number(jaar));
    // A date outside the offered years opens on the nearest year offered.
    ui->PMjaar->setCurrentIndex(std::clamp(CURdate_.year(), eerste, laatste) - eerste);
    PMmaand_Change();
}

void WindowDatepick::PMmaand_Change() {
    const int jaar = ui->PMjaar->currentText().toInt();
    const int maand = ui->PMmaand->currentIndex() + 1;
    // An empty menu gives year 0 or month 0, for which there is no month to draw.
    if (jaar < 1 || maand < 1) return;
    // The day falls back to 1, so a date of 17 March opens with CURdate() on 1 March until a day
    // is picked.
    CURdate_ = QDate(jaar, maand, 1);
    ui->CanvasDate->setMonth(Calendar::startDag(jaar, maand), Calendar::dagenInMaand(jaar, maand));
}

void WindowDatepick::CanvasDate_MouseUp(QPointF point) {
    const DatepickCanvas* c = ui->CanvasDate;
    const int dag = Calendar::dagOpPositie(point.x(), point.y(), Calendar::celBreedte(c->width()), c->startDag(),
                                           c->dagen());
    // A release that hits no day of the month keeps the window open.
    if (dag < 1) return;
    CURdate_.setDate(CURdate_.year(), CURdate_.month(), dag);
    DatepickData::dtDatum = CURdate_.startOfDay();
    accept();
}
