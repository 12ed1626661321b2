/*
 * Turns the bytes of a CAMT.053 file into statements with amounts in cents, so that tests can add
 * up what was written. leesCamt goes through the document once and keeps the path of open
 * elements; texts wait in local variables until the end tag of their group, where camtCenten and
 * the indicator make numbers of them. Elements it does not look for are passed over. A malformed
 * file still yields what was read up to the error, so fout tells whether the result is whole.
 */
#pragma once

// Reads back what a CAMT.053 file says, with Qt's XML reader: the statements' balances, entries and
// transactions summary.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <vector>

// A statement as read back from a written file with an XML reader; amounts in cents, signed by
// their credit/debit indicator.
struct GelezenBalans {
    QString code;
    qint64 bedrag = 0;
    QString datum;
};
struct GelezenCamtAfschrift {
    QString id;
    std::vector<GelezenBalans> balansen;
    std::vector<qint64> boekingen;
    bool heeftSamenvatting = false;
    // -1 marks a total the file does not give, which keeps it apart from a total of 0. Sums are
    // unsigned here, debit included.
    qint64 aantal = -1, som = -1, aantalCredit = -1, somCredit = -1, aantalDebet = -1, somDebet = -1;
    QString van, tot;  // the period, when the variant writes one

    // Gives the first balance with this code, also where a variant writes the code twice. A
    // missing one fails the test but returns 0, so the test goes on.
    qint64 balans(const char* code) const {
        for (const GelezenBalans& b : balansen)
            if (b.code == QLatin1String(code)) return b.bedrag;
        ADD_FAILURE() << "no balance " << code << " in statement " << id.toStdString();
        return 0;
    }
};
struct GelezenCamt {
    QString namespaceUri;
    QString berichtId;
    std::vector<GelezenCamtAfschrift> afschriften;
    QString fout;  // the reader's error, empty when the file is well-formed
};

// "-12.50" in cents.
inline qint64 camtCenten(const QString& t) {
    // The sign is set aside first: for -0.50 the whole part would be -0, which reads as 0 and
    // loses it.
    const bool min = t.startsWith(u'-');
    const QStringList delen = t.mid(min ? 1 : 0).split(u'.');
    // For 12.5 the 5 is padded to 500 and cut to 50, giving 1250. Further decimals are cut, not
    // rounded.
    const qint64 c =
        delen.value(0).toLongLong() * 100 + (delen.value(1) + QStringLiteral("00")).left(2).toInt();
    return min ? -c : c;
}

// Reads the statements of a CAMT.053 file: balances, entries and the transactions summary.
inline GelezenCamt leesCamt(const QByteArray& bestand) {
    GelezenCamt uit;
    QXmlStreamReader r(bestand);
    QStringList pad;
    GelezenCamtAfschrift* a = nullptr;
    GelezenBalans bal;
    QString indicator, bedrag, aantal, som;
    const auto teken = [](const QString& ind, const QString& b) {
        const qint64 c = camtCenten(b);
        return ind == u"DBIT" ? -c : c;
    };
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            pad.append(r.name().toString());
            const QString p = pad.join(u'/');
            if (pad.size() == 1) uit.namespaceUri = r.namespaceUri().toString();
            if (p.endsWith(u"BkToCstmrStmt/Stmt")) {
                uit.afschriften.emplace_back();
                a = &uit.afschriften.back();
            }
            if (p.endsWith(u"Stmt/Bal")) bal = {};
            // Cleared so that a group without an indicator does not inherit the one before it.
            if (p.endsWith(u"Stmt/Ntry") || p.endsWith(u"Stmt/Bal")) indicator.clear();
        } else if (r.isCharacters() && !r.isWhitespace()) {
            const QString p = pad.join(u'/');
            const QString t = r.text().toString();
            if (p.endsWith(u"GrpHdr/MsgId")) uit.berichtId = t;
            if (!a) continue;
            if (p.endsWith(u"Stmt/Id")) a->id = t;
            if (p.endsWith(u"Stmt/FrToDt/FrDtTm")) a->van = t;
            if (p.endsWith(u"Stmt/FrToDt/ToDtTm")) a->tot = t;
            if (p.endsWith(u"Bal/Tp/CdOrPrtry/Cd")) bal.code = t;
            if (p.endsWith(u"Bal/Amt") || p.endsWith(u"Stmt/Ntry/Amt")) bedrag = t;
            if (p.endsWith(u"Bal/CdtDbtInd") || p.endsWith(u"Stmt/Ntry/CdtDbtInd")) indicator = t;
            if (p.endsWith(u"Bal/Dt/Dt")) bal.datum = t;
            // The totals share these two variables, whatever their parent; the values are copied
            // at the end tags below, before the next group overwrites them.
            if (p.endsWith(u"NbOfNtries")) aantal = t;
            if (p.endsWith(u"Sum")) som = t;
        } else if (r.isEndElement()) {
            const QString p = pad.join(u'/');
            if (a && p.endsWith(u"Stmt/Bal")) {
                // Signed at the end tag, because the indicator comes after the amount.
                bal.bedrag = teken(indicator, bedrag);
                a->balansen.push_back(bal);
            }
            if (a && p.endsWith(u"Stmt/Ntry")) a->boekingen.push_back(teken(indicator, bedrag));
            if (a && p.endsWith(u"TxsSummry/TtlNtries")) {
                a->heeftSamenvatting = true;
                a->aantal = aantal.toLongLong();
                a->som = camtCenten(som);
            }
            if (a && p.endsWith(u"TxsSummry/TtlCdtNtries")) {
                a->aantalCredit = aantal.toLongLong();
                a->somCredit = camtCenten(som);
            }
            if (a && p.endsWith(u"TxsSummry/TtlDbtNtries")) {
                a->aantalDebet = aantal.toLongLong();
                a->somDebet = camtCenten(som);
            }
            if (p.endsWith(u"BkToCstmrStmt/Stmt")) a = nullptr;
            pad.removeLast();
        }
    }
    if (r.hasError()) uit.fout = r.errorString();
    return uit;
}
