/*
 * Paints a month from two numbers, the column of day 1 and the day count, and leaves the positions
 * to Calendar so that drawing holds no layout of its own. Before setMonth is called the day count
 * is 0 and only the header appears.
 */
#include "ui/windows/DatepickCanvas.h"

#include "ui/support/Calendar.h"

#include <QMouseEvent>
#include <QPainter>

DatepickCanvas::DatepickCanvas(QWidget* parent) : QWidget(parent) {}

void DatepickCanvas::setMonth(int startDag, int dagen) {
    startDag_ = startDag;
    dagen_ = dagen;
    update();
}

void DatepickCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(Qt::black);
    const int w = Calendar::celBreedte(width());
    QFont vet = font();
    vet.setBold(true);
    p.setFont(vet);
    const QStringList kop = Calendar::weekdagen();
    for (int k = 1; k <= 7; ++k) p.drawText(Calendar::kopPositie(k, w), kop[k - 1]);
    p.setFont(font());
    // Days are padded to two digits, so 7 is drawn as "07".
    for (int dag = 1; dag <= dagen_; ++dag)
        p.drawText(Calendar::dagPositie(dag, startDag_, w), QStringLiteral("%1").arg(dag, 2, 10, QChar(u'0')));
}

// Accepting the press keeps it from passing on to the parent widget.
void DatepickCanvas::mousePressEvent(QMouseEvent* event) { event->accept(); }

void DatepickCanvas::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    emit released(event->position());
}
