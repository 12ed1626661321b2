/*
 * Turns the compiled-in text resource into the built-in half of the bank-definition tables. The
 * resource is parsed and checked as a whole on first use, and the result, good or bad, is kept for
 * the rest of the process. Filling copies the kept rows into the global arrays by row number, so a
 * faulty resource never leaves them half filled.
 */
#include "bankdefs/StandaardBankdefinities.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "core/Conversie.h"
#include "core/ErrorLog.h"
#include "core/Meldingen.h"

namespace Conversie {

namespace {

struct Rij {
    int nummer;
    QString herkenning, code, gegevens, banknaam;
};

struct Tabel {
    std::vector<Rij> rijen;
    QString fout;  // why the data file could not be read; empty when it could
};

// Accepts the whole file or nothing: one bad line empties the rows gathered so far and leaves only
// the reason in `fout`.
Tabel leesTabel() {
    Tabel t;
    QFile f(QStringLiteral(":/bankdefs/standaard-bankdefinities.txt"));
    if (!f.open(QIODevice::ReadOnly)) {
        t.fout = f.errorString();
        return t;
    }
    const QStringList regels = QString::fromUtf8(f.readAll()).split(u'\n');
    int vorige = 0;
    for (qsizetype r = 0; r < regels.size(); ++r) {
        QStringView regel = regels[r];
        if (regel.endsWith(u'\r')) regel.chop(1);  // a checkout with CR LF line ends
        if (regel.isEmpty() || regel.startsWith(u'#')) continue;
        // The line number counts from 1 and includes blank and comment lines, so it matches what
        // an editor shows.
        const auto fout = [&](const QString& waarom) {
            t.rijen.clear();
            t.fout = QStringLiteral("regel %1: %2").arg(r + 1).arg(waarom);
            return t;
        };
        const QList<QStringView> delen = regel.split(u'\t');
        if (delen.size() != 5) return fout(QStringLiteral("geen vijf velden"));
        bool ok = false;
        const int nummer = delen[0].toInt(&ok);
        // Numbers must rise strictly, which rules out duplicates and zero. Gaps are fine: 3 may be
        // followed by 7, but not by 3 or 2.
        if (!ok || nummer <= vorige || nummer > kMaxBankdefinities)
            return fout(QStringLiteral("ongeldig rijnummer"));
        const auto herkenning = DecodeerHerkenning(delen[2]);
        if (!herkenning) return fout(QStringLiteral("ongeldige herkenning"));
        // The file's field order is number, bank name, rule, code, data; the struct's order
        // differs, hence the shuffled indices.
        Rij rij{nummer, *herkenning, delen[3].toString(), delen[4].toString(), delen[1].toString()};
        // An empty rule marks an unused row in the tables, so it cannot be stored as a definition.
        if (rij.herkenning.isEmpty() || rij.code.isEmpty() || rij.gegevens.isEmpty() ||
            rij.banknaam.isEmpty())
            return fout(QStringLiteral("lege tekst"));
        t.rijen.push_back(std::move(rij));
        vorige = nummer;
    }
    if (t.rijen.size() != size_t(kAantalStandaardRijen)) {
        const auto n = t.rijen.size();
        t.rijen.clear();
        t.fout = QStringLiteral("%1 rijen in plaats van %2").arg(n).arg(kAantalStandaardRijen);
    }
    return t;
}

const Tabel& tabel() {
    static const Tabel t = leesTabel();
    return t;
}

}  // namespace

// A literal brace has to be written by number: "{92}" gives code 123, the opening brace, and
// "{94}" gives 125, the closing one. "{1}" gives a space.
std::optional<QString> DecodeerHerkenning(QStringView geschreven) {
    QString uit;
    uit.reserve(geschreven.size());
    for (qsizetype i = 0; i < geschreven.size(); ++i) {
        const QChar c = geschreven[i];
        if (c == u'}') return std::nullopt;
        if (c != u'{') {
            uit += c;
            continue;
        }
        const qsizetype sluit = geschreven.indexOf(u'}', i + 1);
        if (sluit < 0) return std::nullopt;
        const QStringView getal = geschreven.mid(i + 1, sluit - i - 1);
        bool ok = false;
        const int n = getal.toInt(&ok);
        // Digits only: toInt would also take "+1" or " 1".
        if (!ok || getal.isEmpty() ||
            !std::all_of(getal.begin(), getal.end(), [](QChar d) { return d.isDigit(); }) || n > 126 - 31)
            return std::nullopt;
        uit += QChar(char16_t(31 + n));
        // Jumps to the closing brace; the loop's increment then moves past it, so it is not taken
        // for a stray one.
        i = sluit;
    }
    return uit;
}

// Each call writes the file's texts again, so a built-in row changed by a correction in between
// returns to its original text.
bool VulStandaardStuurcodes() {
    const Tabel& t = tabel();
    if (!t.fout.isEmpty()) {
        ErrorLog::AddError(Melding::sTekst(1008, {{u"[FOUT]", t.fout}}));
        return false;
    }
    for (const Rij& rij : t.rijen) {
        sStandaardHerkenning.set(rij.nummer, rij.herkenning);
        sStandaardCode.set(rij.nummer, rij.code);
        sStandaardGegevens.set(rij.nummer, rij.gegevens);
        sStandaardBanknaam.set(rij.nummer, rij.banknaam);
    }
    return true;
}

}  // namespace Conversie
