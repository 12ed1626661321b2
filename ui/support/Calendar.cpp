/*
 * Computes the layout of a month block and finds the day under a mouse position, without keeping
 * any state. dagenInMaand and startDag describe the month, and celBreedte gives the column width
 * that the position functions take. dagOpPositie is the inverse of dagPositie, so the offsets and
 * the row height in the two must change together.
 */
#include "ui/support/Calendar.h"

#include <QDate>

namespace Calendar {

// Century years are leap years only when divisible by 400: February has 28 days in 1900 and 29 in
// 2000 and 2024. A month outside 1..12 falls through to 31.
int dagenInMaand(int jaar, int maand) {
    switch (maand) {
    case 4: case 6: case 9: case 11: return 30;
    case 2:
        if (jaar % 4 != 0) return 28;
        if (jaar % 100 != 0) return 29;
        return jaar % 400 != 0 ? 28 : 29;
    default: return 31;
    }
}

// Qt counts Monday as 1, hence the subtraction. An invalid date has day 0 and gives -1.
int startDag(int jaar, int maand) { return QDate(jaar, maand, 1).dayOfWeek() - 1; }

// Seven columns share 95% of the width, rounded down: 300 pixels give 285 / 7, so 40.
int celBreedte(int canvasBreedte) { return int(canvasBreedte * 0.95 / 7); }

QPoint dagPositie(int dag, int startDag, int w) {
    // Cells are counted from 0 at the first row's Monday. With startDag 2 and w 40, day 15 is cell
    // 16: column 2, row 2, so the point (100, 75).
    const int plek = dag + startDag - 1;
    return QPoint((plek % 7 + 1) * w - 20, 35 + (plek / 7) * kRijHoogte);
}

QPoint kopPositie(int k, int w) { return QPoint(k * w - 20, 15); }

int dagOpPositie(double x, double y, int w, int startDag, int dagen) {
    if (w < 1) return 0;
    // With w 40 and startDag 2, the point (100, 35) gives k = 3 and r = 1.5, so column 3 in row 1,
    // which is day 1. Row 1 runs from y 25 up to 45, around its baseline at 35.
    const double k = (x + 20) / w, r = (y + 15) / kRijHoogte - 1;
    // The test is written as a negated range because comparisons with NaN are false. It comes
    // before the conversions to int, which are undefined for values that do not fit.
    if (!(k >= 0 && k < 8 && r >= 0 && r < 8)) return 0;  // far outside the block (also NaN)
    const int kolom = int(k);
    const int rij = int(r);
    if (kolom < 1 || kolom > 7 || rij < 1) return 0;
    const int dag = (rij - 1) * 7 + kolom - startDag;
    return dag >= 1 && dag <= dagen ? dag : 0;
}

QStringList weekdagen() {
    return {QStringLiteral("Ma"), QStringLiteral("Di"), QStringLiteral("Wo"), QStringLiteral("Do"),
            QStringLiteral("Vr"), QStringLiteral("Za"), QStringLiteral("Zo")};
}

// The code is compared with case, so "en" gives the Dutch names. January is at index 0.
QStringList maandNamen(const QString& taalCode) {
    if (taalCode == u"EN")
        return {QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
                QStringLiteral("April"), QStringLiteral("May"), QStringLiteral("June"), QStringLiteral("July"),
                QStringLiteral("August"), QStringLiteral("September"), QStringLiteral("October"),
                QStringLiteral("November"), QStringLiteral("December")};
    if (taalCode == u"DE")
        return {QStringLiteral("Januar"), QStringLiteral("Februar"), QStringLiteral("März"),
                QStringLiteral("April"), QStringLiteral("Mai"), QStringLiteral("Juni"), QStringLiteral("Juli"),
                QStringLiteral("August"), QStringLiteral("September"), QStringLiteral("Oktober"),
                QStringLiteral("November"), QStringLiteral("Dezember")};
    if (taalCode == u"FR")
        return {QStringLiteral("Janvier"), QStringLiteral("Février"), QStringLiteral("Mars"),
                QStringLiteral("Avril"), QStringLiteral("Mai"), QStringLiteral("Juin"), QStringLiteral("Juillet"),
                QStringLiteral("Août"), QStringLiteral("Septembre"), QStringLiteral("Octobre"),
                QStringLiteral("Novembre"), QStringLiteral("Décembre")};
    return {QStringLiteral("Januari"), QStringLiteral("Februari"), QStringLiteral("Maart"),
            QStringLiteral("April"), QStringLiteral("Mei"), QStringLiteral("Juni"), QStringLiteral("Juli"),
            QStringLiteral("Augustus"), QStringLiteral("September"), QStringLiteral("Oktober"),
            QStringLiteral("November"), QStringLiteral("December")};
}

QPoint positieOnderVeld(const QPoint& window, const QRect& field) {
    return QPoint(window.x() + field.left(), window.y() + field.top() + field.height() + 1);
}

}  // namespace Calendar
