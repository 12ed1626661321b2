#include "core/Meldingen.h"

#include "core/Conversie.h"

#include <QDir>

namespace Conversie {

TextArray sTaalTekstenNL("sTaalTekstenNL", kMaxTaalTeksten);
TextArray sTaalTekstenEN("sTaalTekstenEN", kMaxTaalTeksten);

}  // namespace Conversie

namespace Melding {

namespace {

QString sInTaal(const QString& sjabloon, int nummer, std::initializer_list<Waarde> waarden) {
    if (!sjabloon.isEmpty()) return sVulIn(sjabloon, waarden);
    QString noodtekst = u'[' + QString::number(nummer) + u']';
    for (const Waarde& w : waarden) noodtekst += u' ' + w.tekst;
    return noodtekst;
}

}  // namespace

QString sVulIn(const QString& sjabloon, std::initializer_list<Waarde> waarden) {
    QString uit;
    uit.reserve(sjabloon.size());
    qsizetype i = 0;
    while (i < sjabloon.size()) {
        const Waarde* gevonden = nullptr;
        if (sjabloon[i] == u'[')
            for (const Waarde& w : waarden)
                if (!w.naam.isEmpty() && QStringView(sjabloon).mid(i).startsWith(w.naam)) {
                    gevonden = &w;
                    break;
                }
        if (gevonden) {
            uit += gevonden->tekst;
            i += gevonden->naam.size();
        } else {
            uit += sjabloon[i++];
        }
    }
    return uit;
}

QString sTekst(int nummer, std::initializer_list<Waarde> waarden) {
    using namespace Conversie;
    if (!bBatchModus) return sInTaal(sTaalTeksten[nummer], nummer, waarden);
    return sInTaal(sTaalTekstenNL[nummer], nummer, waarden) + QStringLiteral(" / ") +
           sInTaal(sTaalTekstenEN[nummer], nummer, waarden);
}

QString sTekstOf(int nummer, const QString& reserve) {
    using namespace Conversie;
    if (!bBatchModus) return sTaalTeksten[nummer].isEmpty() ? reserve : sTaalTeksten[nummer];
    if (sTaalTekstenNL[nummer].isEmpty() || sTaalTekstenEN[nummer].isEmpty()) return reserve;
    return sTaalTekstenNL[nummer] + QStringLiteral(" / ") + sTaalTekstenEN[nummer];
}

QString sZichtbaar(QStringView tekst) {
    QString uit;
    uit.reserve(tekst.size());
    for (QChar c : tekst) {
        const char16_t u = c.unicode();
        if (u == u'\n')
            uit += QStringLiteral("\\n");
        else if (u == u'\r')
            uit += QStringLiteral("\\r");
        else if (u == u'\t')
            uit += QStringLiteral("\\t");
        else if (u < 0x20 || (u >= 0x7f && u < 0xa0))
            uit += QStringLiteral("\\x%1").arg(unsigned(u), 2, 16, QChar(u'0'));
        else if (u == 0x2028 || u == 0x2029)
            uit += QStringLiteral("\\u%1").arg(unsigned(u), 4, 16, QChar(u'0'));
        else
            uit += c;
    }
    return uit;
}

QString sPad(const QString& pad) { return sZichtbaar(QDir::toNativeSeparators(pad)); }

}  // namespace Melding
