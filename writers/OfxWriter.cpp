// Concatenations build their text in one allocation.
#define QT_USE_QSTRINGBUILDER

#include "writers/OfxWriter.h"

#include <QCryptographicHash>
#include <QHash>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/Conversie.h"
#include "core/Geld.h"
#include "core/Rij.h"
#include "core/SortTransactions.h"
#include "core/StatementHeader.h"
#include "core/TextHelpers.h"
#include "writers/Mt940Text.h"
#include "writers/WriterSupport.h"

namespace Conversie {

QString sOFXinspring(int niveau) {
    return sHerhaal(QStringLiteral(" "), 2 * qint64(niveau));
}

QString sOFXescape(const QString& tekst) {
    if (std::none_of(tekst.begin(), tekst.end(), [](QChar c) { return c == u'&' || c == u'<' || c == u'>'; }))
        return tekst;
    QString uit = tekst;
    uit.replace(u'&', QStringLiteral("&amp;"));
    uit.replace(u'<', QStringLiteral("&lt;"));
    uit.replace(u'>', QStringLiteral("&gt;"));
    return uit;
}

}  // namespace Conversie

namespace Ofx {

namespace {

// `tekst` in code page 1252 at p, which has room for one byte per unit; gives the position after it.
char* schrijfWindows1252(char* p, QStringView tekst) {
    // Code page 1252 at 0x80..0x9F; the five holes of that range stay 0.
    static constexpr char16_t kBoven[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    for (qsizetype i = 0; i < tekst.size(); ++i) {
        const char16_t u = tekst[i].unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            *p++ = char(u);
            continue;
        }
        char b = '?';
        for (int k = 0; k < 32; ++k)
            if (kBoven[k] != 0 && kBoven[k] == u) b = char(0x80 + k);
        *p++ = b;
        // A character outside the basic plane is one "?", not two.
        if (tekst[i].isHighSurrogate() && i + 1 < tekst.size() && tekst[i + 1].isLowSurrogate()) ++i;
    }
    return p;
}

// `tekst` in code page 1252 at the end of `uit`.
void voegWindows1252Toe(QByteArray& uit, QStringView tekst) {
    // At most one byte per unit: the room is made once and trimmed after.
    const qsizetype begin = uit.size();
    uit.resize(begin + tekst.size());
    char* const start = uit.data() + begin;
    uit.truncate(begin + (schrijfWindows1252(start, tekst) - start));
}

// The most bytes schrijfVrijeTekst writes for one unit ("&amp;").
constexpr qsizetype kVrijPerEenheid = 5;

// alsVrijeTekst of `tekst` at p, which has room for kVrijPerEenheid bytes per unit; gives the
// position after it.
char* schrijfVrijeTekst(char* p, const QString& tekst) {
    // Printable ASCII without "&", "<" or ">" goes as it stands.
    const QChar* t = tekst.constData();
    const qsizetype n = tekst.size();
    qsizetype k = 0;
    for (; k < n; ++k) {
        const char16_t u = t[k].unicode();
        if (u < 0x20 || u > 0x7E || u == u'&' || u == u'<' || u == u'>') break;
        p[k] = char(u);
    }
    if (k == n) return p + n;
    return schrijfWindows1252(p, Conversie::sOFXescape(Mt940::zonderBesturing(tekst)));
}

}  // namespace

QByteArray alsWindows1252(const QString& tekst) {
    QByteArray uit;
    voegWindows1252Toe(uit, tekst);
    return uit;
}

QByteArray alsVrijeTekst(const QString& tekst) {
    QByteArray uit(tekst.size() * kVrijPerEenheid, Qt::Uninitialized);
    uit.truncate(schrijfVrijeTekst(uit.data(), tekst) - uit.data());
    return uit;
}

}  // namespace Ofx

namespace Exportformaten {

namespace {

using namespace Conversie;

// A free text between tags: on one line, its special characters escaped.
QString vrijeTekst(const QString& tekst) {
    return sOFXescape(Mt940::zonderBesturing(tekst));
}

QString datumTijd(const QString& jjmmdd) {
    return QStringLiteral("20") + jjmmdd + QStringLiteral("120000");
}

class Schrijver {
  public:
    explicit Schrijver(const QDateTime& nu) : nu_(nu) {}

    bool schrijf(const QString& pad) {
        const auto kop = []() -> QString { return QStringLiteral("OFX / 91"); };
        if (schrijfOfMeld(kop, rij_, [&] {
                begin();
                controleer();
                schrijfBestand(opties.CBmaand && n_ > 0 ? splitsPad(pad, sDatum[1], false) : pad);
            }))
            return true;
        uit_.reset();  // an unfinished file is dropped; the earlier file of that name stays
        return false;
    }

  private:
    void begin() {
        n_ = iAantalTransacties;
        controleerAantal(n_);
        if (opties.CBmaand) SorteerTransacties();
    }

    // Everything that decides what the file holds, checked before it is made.
    void controleer() {
        if (sBankrekening.trimmed().isEmpty())
            throw schrijffout(1116);
        if (sValuta.trimmed().isEmpty())
            throw schrijffout(1120);
        if (sSaldo.trimmed().isEmpty())
            throw schrijffout(1121);
        const auto eind = Geld::iStriktBedrag(sSaldo, Geld::Strikt::Saldo);
        if (!eind)
            throw schrijffout(1102, {{u"[BEDRAG]", sSaldo}});
        eindsaldo_ = *eind;
        const qint64 begin = saldoCenten(sBeginsaldo, false);

        qint64 som = 0;
        bedragen_.assign(size_t(n_) + 1, 0);
        const QString vandaag = nu_.toString(QStringLiteral("yyMMdd"));
        eerste_ = laatste_ = n_ > 0 ? sDatum[1] : vandaag;
        for (int r = 1; r <= n_; ++r) {
            rij_ = r;
            const qint64 c = rijCenten(r);
            bedragen_[size_t(r)] = c;
            som += rijBedrag[r].iCenten;
            // The statement covers every row, whatever the order of the table.
            eerste_ = std::min(eerste_, sDatum[r]);
            laatste_ = std::max(laatste_, sDatum[r]);
        }
        rij_ = 0;
        // The ledger balance written is the one the rows reach from the opening balance.
        controleerEindsaldo(begin, som);
    }

    void schrijfBestand(const QString& pad) {
        uit_ = std::make_unique<Uitvoerbestand>(pad);
        uit_->open();
        for (const char* kop :
             {"OFXHEADER:100", "DATA:OFXSGML", "VERSION:102", "SECURITY:NONE", "ENCODING:USASCII",
              "CHARSET:1252", "COMPRESSION:NONE", "OLDFILEUID:NONE", "NEWFILEUID:NONE", ""})
            regel(0, QString::fromLatin1(kop));
        const QString rekening = vrijeTekst(sBankrekening);
        regels({{0, QStringLiteral("<OFX>")},
                {1, QStringLiteral("<SIGNONMSGSRSV1>")},
                {2, QStringLiteral("<SONRS>")},
                {3, QStringLiteral("<STATUS>")},
                {4, QStringLiteral("<CODE>0")},
                {4, QStringLiteral("<SEVERITY>INFO")},
                {3, QStringLiteral("</STATUS>")},
                {3, QStringLiteral("<DTSERVER>") + nu_.toString(QStringLiteral("yyyyMMddHHmmss"))},
                {3, QStringLiteral("<LANGUAGE>ENG")},
                {2, QStringLiteral("</SONRS>")},
                {1, QStringLiteral("</SIGNONMSGSRSV1>")},
                {1, QStringLiteral("<BANKMSGSRSV1>")},
                {2, QStringLiteral("<STMTTRNRS>")},
                {3, QStringLiteral("<TRNUID>1")},
                {3, QStringLiteral("<STATUS>")},
                {4, QStringLiteral("<CODE>0")},
                {4, QStringLiteral("<SEVERITY>INFO")},
                {3, QStringLiteral("</STATUS>")},
                {3, QStringLiteral("<STMTRS>")},
                {4, QStringLiteral("<CURDEF>") + vrijeTekst(sValuta)},
                {4, QStringLiteral("<BANKACCTFROM>")},
                {5, QStringLiteral("<BANKID>BANK")},
                {5, QStringLiteral("<ACCTID>") + rekening},
                {5, QStringLiteral("<ACCTTYPE>CHECKING")},
                {4, QStringLiteral("</BANKACCTFROM>")},
                {4, QStringLiteral("<BANKTRANLIST>")},
                {5, QStringLiteral("<DTSTART>") + datumTijd(eerste_)},
                {5, QStringLiteral("<DTEND>") + datumTijd(laatste_)}});

        const QByteArray fitidRekening = alleenLetterEnCijfer(sBankrekening).toLatin1();
        // Rows of one date counted over the whole table, also when other dates come between them.
        QHash<QString, int> perDatum;
        QString vorigeDatum;
        int* volgnummer = nullptr;
        QCryptographicHash sha1(QCryptographicHash::Sha1);
        QByteArray inhoud;
        for (int i = 1; i <= n_; ++i) {
            rij_ = i;
            const QString& datum = sDatum[i];
            const QString& naam = sNaam[i];
            const QString& omschrijving = sOmschr[i];
            const bool debet = !rijBedrag[i].bCredit;
            ZetBedrag(i, bedragen_[size_t(i)], u'.');
            const QString& bedrag = sBedrag[i];
            // Unique per account and the same when the same file is converted again: booking date,
            // place among the rows of that date, and a short hash of what the row says.
            if (!volgnummer || datum != vorigeDatum) {
                vorigeDatum = datum;
                volgnummer = &perDatum[vorigeDatum];
            }
            ++*volgnummer;
            inhoud.resize(0);
            if (debet) inhoud += '-';
            voegUtf8Toe(inhoud, bedrag);
            inhoud += '\x1F';
            voegUtf8Toe(inhoud, naam);
            inhoud += '\x1F';
            voegUtf8Toe(inhoud, omschrijving);
            sha1.reset();
            sha1.addData(inhoud);
            const QByteArrayView hash = sha1.resultView();

            // The row's lines in one go: the room for the longest they can be, trimmed after.
            QByteArray& b = uit_->buffer();
            const qsizetype begin = b.size();
            b.resize(begin + 320 + fitidRekening.size() + 3 * datum.size() + bedrag.size() +
                     (naam.size() + omschrijving.size()) * Ofx::kVrijPerEenheid);
            char* p = b.data() + begin;
            p = lijn(p, 5, "<STMTTRN>");
            p = lijn(p, 6, debet ? QByteArrayView("<TRNTYPE>DEBIT") : QByteArrayView("<TRNTYPE>CREDIT"));
            p = eol(tijdstempel(lijn(p, 6, "<DTPOSTED>", false), datum));
            p = eol(tijdstempel(lijn(p, 6, "<DTAVAIL>", false), datum));
            p = lijn(p, 6, "<TRNAMT>", false);
            if (debet) *p++ = '-';
            p = eol(Ofx::schrijfWindows1252(p, bedrag));
            p = kopieer(lijn(p, 6, "<FITID>", false), fitidRekening);
            *p++ = '-';
            p = Ofx::schrijfWindows1252(p, datum);
            *p++ = '-';
            p = schrijfCijfers(p, quint64(*volgnummer), 3);
            *p++ = '-';
            for (int k = 0; k < 4; ++k) {
                static constexpr char kHex[] = "0123456789abcdef";
                *p++ = kHex[(uchar(hash[k]) >> 4) & 0xF];
                *p++ = kHex[uchar(hash[k]) & 0xF];
            }
            p = eol(p);
            if (!naam.isEmpty()) p = eol(Ofx::schrijfVrijeTekst(lijn(p, 6, "<NAME>", false), naam));
            if (!omschrijving.isEmpty())
                p = eol(Ofx::schrijfVrijeTekst(lijn(p, 6, "<MEMO>", false), omschrijving));
            p = lijn(p, 5, "</STMTTRN>");
            b.truncate(p - b.data());
            uit_->vol();
        }
        rij_ = 0;

        regels({{4, QStringLiteral("</BANKTRANLIST>")},
                {4, QStringLiteral("<LEDGERBAL>")},
                {5, QStringLiteral("<BALAMT>") + Geld::sTekst(eindsaldo_, u'.')},
                {5, QStringLiteral("<DTASOF>") + datumTijd(laatste_)},
                {4, QStringLiteral("</LEDGERBAL>")},
                {3, QStringLiteral("</STMTRS>")},
                {2, QStringLiteral("</STMTTRNRS>")},
                {1, QStringLiteral("</BANKMSGSRSV1>")},
                {0, QStringLiteral("</OFX>")}});
        uit_->sluit();
        uit_.reset();
    }

    static char* kopieer(char* p, QByteArrayView t) {
        std::memcpy(p, t.data(), size_t(t.size()));
        return p + t.size();
    }
    static char* eol(char* p) {
        *p++ = '\r';
        *p++ = '\n';
        return p;
    }
    // Two blanks per level (up to 6), then `tekst`, then the line's end unless `heel` is false.
    static char* lijn(char* p, int niveau, QByteArrayView tekst, bool heel = true) {
        static constexpr char kBlanco[] = "            ";
        p = kopieer(kopieer(p, QByteArrayView(kBlanco, 2 * niveau)), tekst);
        return heel ? eol(p) : p;
    }
    // The date yymmdd as the time stamp 20yymmdd120000.
    static char* tijdstempel(char* p, const QString& jjmmdd) {
        *p++ = '2';
        *p++ = '0';
        return kopieer(Ofx::schrijfWindows1252(p, jjmmdd), "120000");
    }

    static QString alleenLetterEnCijfer(const QString& tekst) {
        QString uit;
        for (QChar c : tekst)
            if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) uit += c;
        return uit;
    }

    struct Regel {
        int niveau;
        QString tekst;
    };
    void regels(std::initializer_list<Regel> lijst) {
        for (const Regel& r : lijst) regel(r.niveau, r.tekst);
    }
    void regel(int niveau, const QString& tekst) {
        QByteArray& b = uit_->buffer();
        if (niveau > 0) b.append(2 * qsizetype(niveau), ' ');
        Ofx::voegWindows1252Toe(b, tekst);
        b += "\r\n";
        uit_->vol();
    }

    const QDateTime nu_;
    int n_ = 0;
    int rij_ = 0;  // the row being handled, for the error log
    qint64 eindsaldo_ = 0;
    QString eerste_, laatste_;      // lowest and highest booking date
    std::vector<qint64> bedragen_;  // amounts of the rows in cents
    std::unique_ptr<Uitvoerbestand> uit_;
};

}  // namespace

bool SchrijfOFX(const QString& sPad) {
    return SchrijfOFX(sPad, QDateTime::currentDateTime());
}

bool SchrijfOFX(const QString& sPad, const QDateTime& dtNu) {
    return Schrijver(dtNu).schrijf(sPad);
}

}  // namespace Exportformaten
