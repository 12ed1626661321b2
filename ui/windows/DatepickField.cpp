/*
 * Draws a date with its icon and runs the calendar on a click. The release handler writes
 * position, starting date and year range into DatepickData, opens the modal calendar and, if that
 * was accepted, reads the picked day back from the same place. The field keeps its own year range
 * because the shared one is overwritten at each opening.
 */
#include "ui/windows/DatepickField.h"

#include "ui/support/Calendar.h"
#include "ui/support/PictureScaling.h"
#include "ui/windows/DatepickData.h"
#include "ui/windows/Pictures.h"
#include "ui/windows/WindowDatepick.h"

#include <QDate>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>

namespace {

const QString kVorm = QStringLiteral("yyyy-MM-dd");

// The calendar picture at the size of its file.
QImage calendarPicture() {
    const QIcon icoon = Pictures::date1();
    const QList<QSize> maten = icoon.availableSizes();
    // An icon without sizes gives a null image, for which the layout plans no icon.
    return maten.isEmpty() ? QImage() : icoon.pixmap(maten.first()).toImage();
}

}  // namespace

DatepickField::DatepickField(QWidget* parent)
    : QWidget(parent), eersteJaar_(DatepickData::kEersteJaar), laatsteJaar_(DatepickData::kLaatsteJaar) {}

void DatepickField::setJaren(int eerste, int laatste) {
    eersteJaar_ = eerste;
    laatsteJaar_ = laatste;
}

QString DatepickField::datum() {
    // Reading an empty date also stores today's, so later calls return the same text even after
    // midnight.
    if (sDatum.isEmpty()) sDatum = QDate::currentDate().toString(kVorm);
    return sDatum;
}

void DatepickField::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::black);
    // The outline extends one pixel beyond the given width and height, hence the -1 to keep it
    // inside the widget.
    p.drawRect(0, 0, width() - 1, height() - 1);

    const QImage bron = calendarPicture();
    const DateFieldLayout plan = dateFieldLayout(size(), bron.size());
    if (!plan.icon.isEmpty()) {
        const QImage icoon = Conversie::SchaalAfbeelding(bron, plan.icon.width(), plan.icon.height());
        if (!icoon.isNull()) p.drawImage(plan.iconTopLeft, icoon);
    }
    p.drawText(plan.text, datum());
}

void DatepickField::mousePressEvent(QMouseEvent* event) { event->accept(); }

void DatepickField::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    const QWidget* venster = window();
    // The field's rectangle is given relative to its window, together with the window's own screen
    // position.
    const QPoint plek = Calendar::positieOnderVeld(venster->geometry().topLeft(),
                                                   QRect(mapTo(venster, QPoint(0, 0)), size()));
    DatepickData::iLinks = plek.x();
    DatepickData::iBoven = plek.y();
    // A text that is no date opens the calendar on today; without a pick the text stays.
    const QDate datum = QDate::fromString(sDatum, kVorm);
    DatepickData::dtDatum = (datum.isValid() ? datum : QDate::currentDate()).startOfDay();
    DatepickData::iEersteJaar = eersteJaar_;
    DatepickData::iLaatsteJaar = laatsteJaar_;
    // exec blocks until the calendar closes, and dtDatum counts as a pick only when it was
    // accepted.
    if (WindowDatepick::ImplicitInstance()->exec() == QDialog::Accepted)
        sDatum = DatepickData::dtDatum.date().toString(kVorm);
    update();
}
