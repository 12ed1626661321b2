// Revolut personal exports made in a test, and their own reading: which lines the bank booked, and the
// balances before the oldest and after the newest of them, read from the file's columns alone.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace revoluttest {

struct Regel {
    const char* type;
    const char* dag;  // "2024-03-01"
    const char* omschrijving;
    const char* bedrag;  // as the export writes it, "-34.69"
    const char* kosten;  // "1.50"
    const char* status;  // COMPLETED, PENDING, REVERTED
    bool saldo = true;   // the line carries a balance (the bank leaves it empty on rows not booked)
};

inline qint64 centen(const QByteArray& t) {
    const bool min = t.startsWith('-');
    const QByteArray kaal = min ? t.mid(1) : t;
    const qsizetype punt = kaal.indexOf('.');
    const qint64 c = kaal.left(punt).toLongLong() * 100 + kaal.mid(punt + 1).toLongLong();
    return min ? -c : c;
}

inline QByteArray tekst(qint64 c) {
    const QByteArray s = QByteArray::number(std::abs(c) / 100) + '.' +
                         QByteArray::number(std::abs(c) % 100).rightJustified(2, '0');
    return c < 0 ? '-' + s : s;
}

// The export of `regels` (oldest first), with the balance the bank writes after each booked line:
// the amount and then the fee come off the balance. A line not booked repeats nothing; it carries
// the balance it stands at unless `saldo` is false. Newest first when `nieuwsteEerst`.
inline QByteArray maakExport(const std::vector<Regel>& regels, qint64 begin, bool nieuwsteEerst) {
    QList<QByteArray> lijnen;
    qint64 saldo = begin;
    for (const Regel& r : regels) {
        if (QByteArray(r.status) == "COMPLETED") saldo += centen(r.bedrag) - centen(r.kosten);
        const QByteArray tijd = QByteArray(r.dag) + " 10:12:31";
        lijnen << QByteArray(r.type) + ",Current," + tijd + ',' + tijd + ',' + r.omschrijving + ',' + r.bedrag + ',' +
                      r.kosten + ",EUR," + r.status + ',' + (r.saldo ? tekst(saldo) : QByteArray());
    }
    if (nieuwsteEerst) std::reverse(lijnen.begin(), lijnen.end());
    QByteArray uit = "Type,Product,Started Date,Completed Date,Description,Amount,Fee,Currency,State,Balance\n";
    for (const QByteArray& l : lijnen) uit += l + '\n';
    return uit;
}

// What the file itself says: its booked lines (completed, with an amount) in file order, and the
// balance before the oldest and after the newest of them, by their dates.
struct Lezing {
    QStringList rijen;  // "34,69 D", then "1,50 D" for its fee
    qint64 begin = 0, eind = 0, som = 0;
};

inline QString bedragTekst(qint64 c) {
    return QString::number(std::abs(c) / 100) + u',' + QString::number(std::abs(c) % 100).rightJustified(2, u'0');
}

inline Lezing lees(const QByteArray& bestand) {
    struct Geboekt {
        QByteArray dag;
        qint64 effect, saldo;
    };
    std::vector<Geboekt> geboekt;
    Lezing l;
    const QList<QByteArray> lijnen = bestand.trimmed().split('\n');
    for (qsizetype i = 1; i < lijnen.size(); ++i) {
        const QList<QByteArray> v = lijnen[i].split(',');
        const qint64 bedrag = centen(v[5]), kosten = centen(v[6]);
        if (v[8] != "COMPLETED" || bedrag == 0) continue;
        l.rijen << bedragTekst(bedrag) + QString::fromUtf16(bedrag < 0 ? u" D" : u" C");
        if (kosten != 0) l.rijen << bedragTekst(kosten) + QString::fromUtf16(kosten > 0 ? u" D" : u" C");
        geboekt.push_back({v[2], bedrag - kosten, centen(v[9])});
        l.som += bedrag - kosten;
    }
    if (geboekt.empty()) return l;
    const auto oudste = std::min_element(geboekt.begin(), geboekt.end(),
                                         [](const Geboekt& a, const Geboekt& b) { return a.dag < b.dag; });
    const auto nieuwste = std::max_element(geboekt.begin(), geboekt.end(),
                                           [](const Geboekt& a, const Geboekt& b) { return a.dag < b.dag; });
    l.begin = oudste->saldo - oudste->effect;
    l.eind = nieuwste->saldo;
    return l;
}

// A month of a personal account with fees on a card payment, a transfer abroad and a top-up.
inline std::vector<Regel> maandMetKosten() {
    return {
        {"CARD_PAYMENT", "2024-03-01", "Albert Heijn", "-250.00", "0.00", "COMPLETED"},
        {"TOPUP", "2024-03-04", "Top-up by *1234", "500.00", "1.00", "COMPLETED"},
        {"CARD_PAYMENT", "2024-03-09", "Bol.com", "-34.69", "1.50", "COMPLETED"},
        {"TRANSFER", "2024-03-12", "To J Jansen", "-100.00", "0.00", "COMPLETED"},
        {"CARD_PAYMENT", "2024-03-18", "NS Reizigers", "-30.00", "0.50", "COMPLETED"},
        {"CARD_PAYMENT", "2024-03-27", "Jumbo", "-20.00", "0.00", "COMPLETED"},
    };
}

}  // namespace revoluttest
