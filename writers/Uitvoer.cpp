// Concatenations build their text in one allocation.
#define QT_USE_QSTRINGBUILDER

#include "writers/Uitvoer.h"

#include <QDir>
#include <QFileInfo>
#include <QStringView>

#include "core/Conversie.h"
#include "core/ErrorLog.h"

namespace Exportformaten {

Fout fout(const QString& nl, const QString& en) {
    return {nl + QStringLiteral(" / ") + en};
}

QByteArray alsWindows1252(const QString& tekst) {
    // Code page 1252 at 0x80..0x9F; the five holes of that range stay 0.
    static constexpr char16_t kBoven[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    QByteArray uit;
    uit.reserve(tekst.size());
    for (qsizetype i = 0; i < tekst.size(); ++i) {
        const char16_t u = tekst[i].unicode();
        // These ranges have the same value in Unicode and code page 1252, so the unit is the byte.
        // The control characters 0x80 to 0x9F are not among them and become "?" below.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            uit += char(u);
            continue;
        }
        char b = '?';
        // The index in the table is the offset from 0x80: the euro sign 0x20AC is at 0 and gives
        // byte 0x80, 0x017E is at 30 and gives 0x9E.
        for (int k = 0; k < 32; ++k)
            if (kBoven[k] != 0 && kBoven[k] == u) b = char(0x80 + k);
        uit += b;
        // A character outside the basic plane is one "?", not two.
        if (tekst[i].isHighSurrogate() && i + 1 < tekst.size() && tekst[i + 1].isLowSurrogate()) ++i;
    }
    return uit;
}

// Opens nothing yet; open() must come before the first write. The extra 1024 leaves room for the
// line that crosses the limit, so the text seldom has to grow.
Uitvoer::Uitvoer(const QString& pad, Codering codering) : f_(pad), codering_(codering) {
    tekst_.reserve(kBuffer + 1024);
}

void Uitvoer::open() {
    if (!f_.open(QIODevice::WriteOnly)) throw bestandsfout();
}

void Uitvoer::regel(const QString& r) {
    tekst_ += r;
    tekst_ += u"\r\n";
    // The limit counts UTF-16 units, not bytes. Emptying only after a whole line means a surrogate
    // pair within a line is never split over two conversions.
    if (tekst_.size() >= kBuffer) leeg();
}

void Uitvoer::eindteken() {
    tekst_ += QChar(0x1A);
}

// Must be the last call. Without it the QSaveFile drops its temporary file and an earlier file of
// that name stays as it was.
void Uitvoer::sluit() {
    leeg();
    // A failed flush must not reach commit(), which would then put the short file in place.
    if (!f_.flush() || !f_.commit()) throw bestandsfout();
}

void Uitvoer::leeg() {
    if (tekst_.isEmpty()) return;
    const QByteArray bytes = codering_ == Codering::Windows1252 ? alsWindows1252(tekst_) : tekst_.toUtf8();
    // Both an error (-1) and a short write differ from the size, so either one stops the writer.
    if (f_.write(bytes) != bytes.size()) throw bestandsfout();
    tekst_.resize(0);  // keeps its capacity
}

Fout Uitvoer::bestandsfout() const {
    return {f_.errorString() + QStringLiteral(" (") + QDir::toNativeSeparators(f_.fileName()) + u')',
            int(f_.error())};
}

QString periodePad(const QString& pad, const QString& datum, bool dag) {
    const QFileInfo fi(pad);
    // Cuts the name off the path as given, so the folder keeps its own spelling and its last
    // separator.
    const QString map = pad.left(pad.size() - fi.fileName().size());
    // Only the last suffix moves behind the period: "a.b.cod" with 240315 gives "a.bY24M03.cod".
    QString naam = fi.completeBaseName() + u'Y' + datum.left(2) + u'M' + datum.mid(2, 2);
    if (dag) naam += u'D' + datum.mid(4, 2);
    if (!fi.suffix().isEmpty()) naam += u'.' + fi.suffix();
    return map + naam;
}

void meldFout(const QString& kop, const Fout& f, int rij) {
    // Set before the lines are added, so the run counts as failed whatever the kind of error.
    ErrorLog::bFoutGelogd = true;
    ErrorLog::AddError(QStringLiteral("WRITE, BANKTYPE : ") + kop);
    ErrorLog::AddError(QString());
    ErrorLog::AddError(QStringLiteral("Foutcode / naam        : ") + QString::number(f.nummer) +
                       QStringLiteral("  --->  ") + f.tekst);
    ErrorLog::AddError(QStringLiteral("Regel / row                   : ") + QString::number(rij));
    ErrorLog::AddError(QString());
    ErrorLog::AddError(Conversie::sTaalTeksten[258]);
    ErrorLog::AddError(QString());
    ErrorLog::AddError(QString(78, u'-'));
}

}  // namespace Exportformaten
