// Concatenations build their text in one allocation.
#define QT_USE_QSTRINGBUILDER

#include "writers/CodaWriter.h"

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
#include "settings/StatementNumber.h"
#include "writers/Mt940Text.h"
#include "writers/WriterSupport.h"

namespace Conversie {

QString sEindeMaand(const QString& datum) {
    if (datum.size() != 6) return QString();
    const int jaar = 2000 + datum.left(2).toInt();
    const int maand = datum.mid(2, 2).toInt();
    if (maand < 1 || maand > 12) return QString();
    static constexpr int kDagen[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int dagen = kDagen[maand - 1];
    if (maand == 2 && jaar % 4 == 0 && (jaar % 100 != 0 || jaar % 400 == 0)) dagen = 29;
    return datum.left(2) + QString::number(maand).rightJustified(2, u'0') + QString::number(dagen);
}

}  // namespace Conversie

namespace Coda {

namespace {

// Letters that decomposition leaves alone, and signs with a usual ASCII spelling.
struct Spelling {
    char32_t teken;
    const char* ascii;
};
constexpr Spelling kSpellingen[] = {
    {U'ß', "ss"}, {U'ẞ', "SS"}, {U'æ', "ae"}, {U'Æ', "AE"}, {U'œ', "oe"}, {U'Œ', "OE"},  {U'ø', "o"},
    {U'Ø', "O"},  {U'đ', "d"},  {U'Đ', "D"},  {U'ð', "d"},  {U'Ð', "D"},  {U'þ', "th"},  {U'Þ', "TH"},
    {U'ł', "l"},  {U'Ł', "L"},  {U'ı', "i"},  {U'ħ', "h"},  {U'Ħ', "H"},  {U'€', "EUR"}, {U'‘', "'"},
    {U'’', "'"},  {U'‚', "'"},  {U'“', "\""}, {U'”', "\""}, {U'„', "\""}, {U'«', "\""},  {U'»', "\""},
    {U'–', "-"},  {U'—', "-"},  {U'‐', "-"},  {U'‑', "-"},  {U'−', "-"},  {U'•', "*"},   {U'×', "x"},
};

void voegToe(QString& uit, char32_t c) {
    if (c < 32 || c == 127 || (c >= 0x80 && c < 0xA0)) {
        uit += u' ';
        return;
    }
    if (c < 128) {
        uit += QChar(char16_t(c));
        return;
    }
    for (const Spelling& s : kSpellingen)
        if (s.teken == c) {
            uit += QLatin1StringView(s.ascii);
            return;
        }
    // "é" falls apart into "e" and an accent, "ﬁ" into "fi", a non-breaking space into a blank.
    const QString delen = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
    QString ascii;
    bool rest = false;
    for (QChar d : delen) {
        if (d.unicode() >= 32 && d.unicode() < 127)
            ascii += d;
        else if (d.category() != QChar::Mark_NonSpacing && d.category() != QChar::Mark_SpacingCombining &&
                 d.category() != QChar::Mark_Enclosing)
            rest = true;
    }
    uit += ascii.isEmpty() || rest ? QStringLiteral("?") : ascii;
}

}  // namespace

QString alsAscii(const QString& tekst) {
    const bool alAscii = std::all_of(tekst.begin(), tekst.end(),
                                     [](QChar c) { return c.unicode() >= 32 && c.unicode() < 127; });
    if (alAscii) return tekst;
    QString uit;
    uit.reserve(tekst.size());
    for (qsizetype i = 0; i < tekst.size(); ++i) {
        char32_t c = tekst[i].unicode();
        if (tekst[i].isHighSurrogate() && i + 1 < tekst.size() && tekst[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(tekst[i], tekst[i + 1]);
            ++i;
        } else if (tekst[i].isSurrogate())
            c = U'?';
        voegToe(uit, c);
    }
    return uit;
}

}  // namespace Coda

namespace Exportformaten {

namespace {

using namespace Conversie;

constexpr int kRecord = 128;
constexpr int kMaxBewegingen = 9999;           // the sequence number has four digits
constexpr int kBedragCijfers = 15;             // an amount field: thousandths, no sign

QString blanco(int n) {
    return n > 0 ? QString(n, u' ') : QString();
}

// Left-aligned in `breedte`, cut there.
QString tekstVeld(const QString& ascii, int breedte) {
    QString t = ascii.left(breedte);
    if (t.size() < breedte) t.resize(breedte, u' ');
    return t;
}

// yymmdd as ddmmyy.
QString datumVeld(const QString& jjmmdd) {
    if (jjmmdd.size() == 6) {
        const QChar d[6] = {jjmmdd[4], jjmmdd[5], jjmmdd[2], jjmmdd[3], jjmmdd[0], jjmmdd[1]};
        return QString(d, 6);
    }
    return jjmmdd.mid(4, 2) + jjmmdd.mid(2, 2) + jjmmdd.left(2);
}


// "0" for a balance above zero, "1" otherwise.
QChar saldoTeken(qint64 centen) {
    return centen > 0 ? u'0' : u'1';
}

class Schrijver {
  public:
    explicit Schrijver(const QDateTime& nu) : nu_(nu) {}

    bool schrijf(const QString& pad) {
        const auto kop = []() -> QString { return QStringLiteral("CODA / 90"); };
        if (schrijfOfMeld(kop, rij_, [&] {
                begin();
                controleer();
                schrijfBestanden(pad);
            }))
            return true;
        uit_.reset();  // an unfinished file is dropped; the earlier file of that name stays
        return false;
    }

  private:
    void begin() {
        n_ = iAantalTransacties;
        controleerAantal(n_);
        SorteerTransacties();
        vandaag_ = nu_.toString(QStringLiteral("yyMMdd"));
        splitsen_ = (opties.CBmaand || opties.CBdag) && n_ > 0;
        perDag_ = opties.CBdag;
    }

    // Everything that decides what the files hold, checked before any file is made.
    void controleer() {
        valuta_ = isoValuta(sValuta);
        rekening_ = Coda::alsAscii(sBankrekening);
        if (rekening_.size() > 34)
            throw schrijffout(1117, {{u"[REK]", sBankrekening}});
        structuur_ = sBankrekening.startsWith(u"BE", Qt::CaseInsensitive) ? u'2' : u'3';
        beginsaldo_ =
            saldoCenten(sBeginsaldo, false);

        bedragen_.assign(size_t(n_) + 1, 0);
        qint64 som = 0;
        qint64 omvang = beginsaldo_ < 0 ? -beginsaldo_ : beginsaldo_;
        for (int r = 1; r <= n_; ++r) {
            rij_ = r;
            const qint64 c = rijCenten(r);
            bedragen_[size_t(r)] = c;
            som += rijBedrag[r].iCenten;
            // Every balance and total is at most the opening balance plus all amounts.
            omvang += c;
            if (omvang >= Geld::kCentenGrens) throw schrijffout(1118);
        }
        rij_ = 0;
        controleerEindsaldo(beginsaldo_, som);
    }

    // Month files compare year and month, day files the whole date.
    QString periode(int i) const { return perDag_ ? sDatum[i] : sDatum[i].left(4); }

    void schrijfBestanden(const QString& pad) {
        qint64 stand = beginsaldo_;
        QString standDatum = n_ > 0 ? sEersteDatum : vandaag_;
        int eerste = 1;
        do {
            int laatste = n_;
            if (splitsen_) {
                laatste = eerste;
                while (laatste < n_ && periode(laatste + 1) == periode(eerste)) ++laatste;
            }
            // The last month of the table ends at its last booking date, every earlier one at its end.
            QString datum = vandaag_;
            if (n_ > 0)
                datum = !splitsen_ ? sLaatsteDatum : perDag_ ? sDatum[eerste] : sEindeMaand(sDatum[eerste]);
            if (splitsen_ && !perDag_ && datum > sLaatsteDatum) datum = sLaatsteDatum;

            uit_ =
                std::make_unique<Uitvoerbestand>(splitsen_ ? splitsPad(pad, sDatum[eerste], perDag_) : pad);
            uit_->open();
            bestandsSom_ = 0;
            dTotaal = 0;
            // A statement holds at most 9999 movements; the next one goes on in the same file.
            int van = eerste;
            do {
                const int tot = std::min(laatste, van + kMaxBewegingen - 1);
                const QString afschriftDatum = tot >= laatste ? datum : sDatum[tot];
                stand = afschrift(van, tot, stand, standDatum, afschriftDatum);
                standDatum = afschriftDatum;
                van = tot + 1;
            } while (van <= laatste);
            rij_ = 0;
            uit_->sluit();
            uit_.reset();
            eerste = laatste + 1;
        } while (eerste <= n_);
    }

    // One statement of rows van..tot; gives its closing balance.
    qint64 afschrift(int van, int tot, qint64 opening, const QString& openingDatum, const QString& datum) {
        // Positions 12-14, the bank's number, are numeric: zeros for none.
        regel(QStringLiteral("00000") + datumVeld(datum) + QStringLiteral("000") + QStringLiteral("05") +
              blanco(18) + QStringLiteral("KASTRL") + blanco(20) + blanco(11) +
              QStringLiteral("00000000000") + blanco(45) + u'2');
        const QString nr = nummer();
        const QString rekening = tekstVeld(rekening_, 34);
        regel(u'1' + structuur_ + nr + rekening + valuta_ + saldoTeken(opening) +
              Geld::sDuizendsten(opening, kBedragCijfers) + datumVeld(openingDatum) + blanco(26) +
              blanco(35) + QStringLiteral("000"));

        qint64 debet = 0, credit = 0;
        for (int i = van; i <= tot; ++i) {
            rij_ = i;
            const bool bij = rijBedrag[i].bCredit;
            const qint64 c = bedragen_[size_t(i)];
            (bij ? credit : debet) += c;
            bestandsSom_ += bij ? c : -c;
            dTotaal = double(bestandsSom_) / 100.0;
            ZetBedrag(i, c);
            if (sRenteDatum[i].isEmpty()) sRenteDatum.set(i, sDatum[i]);

            beweging(i - van + 1, bij, c, i);
        }
        const qint64 slot = opening + credit - debet;
        regel(u'8' + nr + rekening + valuta_ + saldoTeken(slot) + Geld::sDuizendsten(slot, kBedragCijfers) +
              datumVeld(datum) + blanco(64) + u'0');
        // Records 1, 21, 22, 23 and 8.
        const int aantal = 3 * (tot - van + 1) + 2;
        regel(u'9' + blanco(15) + Mt940::nullenVoor(aantal, 6) + Geld::sDuizendsten(debet, kBedragCijfers) +
              Geld::sDuizendsten(credit, kBedragCijfers) + blanco(75) + u'2');
        return slot;
    }

    // Records 21, 22 and 23 of row i, the movement with sequence number `volgnummer`, written
    // straight into the file buffer.
    void beweging(int volgnummer, bool bij, qint64 centen, int i) {
        const QString omschr = Coda::alsAscii(sOmschr[i]);
        const QString tegen = Coda::alsAscii(sTegrek[i]);
        const QString naam = Coda::alsAscii(sNaam[i]);
        QByteArray& b = uit_->buffer();
        const qsizetype begin = b.size();
        // Fields wider than their width make a longer record, which regelKlaar reports.
        b.resize(begin + 3 * (kRecord + 2) + 64);
        char* const start = b.data() + begin;
        char* p = start;

        char* r = p;
        p = kopieer(p, "21");
        char* const nr = p;
        p = kopieer(schrijfCijfers(p, quint64(volgnummer), 4), "0000");
        const QByteArrayView nummer(nr, p - nr);
        p = zetBlanco(p, 21);
        *p++ = bij ? '0' : '1';
        p = Geld::schrijfDuizendsten(p, centen, kBedragCijfers);
        p = zetDatum(p, sRenteDatum[i]);
        p = kopieer(p, "00101000");
        *p++ = '0';
        p = zetStuk(p, omschr, 1, 53);
        p = zetDatum(p, sDatum[i]);
        p = kopieer(p, "00001 0");
        p = regelKlaar(r, p);

        r = p;
        p = kopieer(kopieer(p, "22"), nummer);
        p = zetStuk(p, omschr, 54, 53);
        p = zetBlanco(p, 62);
        p = kopieer(p, "1 0");
        p = regelKlaar(r, p);

        r = p;
        p = kopieer(kopieer(p, "23"), nummer);
        p = zetStuk(p, tegen, 1, 37);
        p = zetStuk(p, naam, 1, 35);
        p = zetStuk(p, omschr, 107, 43);
        p = kopieer(p, "0 0");
        p = regelKlaar(r, p);

        b.truncate(begin + (p - start));
        uit_->vol();
    }

    static char* kopieer(char* p, QByteArrayView t) {
        std::memcpy(p, t.data(), size_t(t.size()));
        return p + t.size();
    }
    static char* zetBlanco(char* p, int n) {
        std::memset(p, ' ', size_t(n));
        return p + n;
    }
    // A text as regel writes it.
    static char* zetLatin(char* p, QStringView t) {
        for (const QChar c : t) *p++ = c.unicode() < 0x100 ? char(c.unicode()) : '?';
        return p;
    }
    static char* zetDatum(char* p, const QString& jjmmdd) {
        if (jjmmdd.size() != 6) return zetLatin(p, Exportformaten::datumVeld(jjmmdd));
        for (const int k : {4, 5, 2, 3, 0, 1}) *p++ = char(jjmmdd[k].unicode());
        return p;
    }
    // Characters `van` (from 1) to van + breedte - 1 of the ASCII text, filled with blanks.
    static char* zetStuk(char* p, const QString& ascii, qsizetype van, qsizetype breedte) {
        const qsizetype begin = std::min(van - 1, ascii.size());
        const qsizetype n = std::min(breedte, ascii.size() - begin);
        p = zetLatin(p, QStringView(ascii).mid(begin, n));
        return zetBlanco(p, int(breedte - n));
    }
    // The record from r to p, checked as regel checks it, and its line end.
    static char* regelKlaar(const char* r, char* p) {
        if (p - r != kRecord)
            throw schrijffout(1119, {{u"[AANTAL]", QString::number(p - r)}});
        *p++ = '\r';
        *p++ = '\n';
        return p;
    }

    // The statement number of the settings, in three digits.
    QString nummer() const {
        bool ok = false;
        const QString nr = sAfschriftnummer(3, &ok);
        if (!ok)
            throw schrijffout(1111);
        return Mt940::nullenVoor(iLeidendGetal(nr) % 1000, 3);
    }

    void regel(const QString& r) {
        // Every field has its width: a record of another length is a fault of this writer.
        if (r.size() != kRecord)
            throw schrijffout(1119, {{u"[AANTAL]", QString::number(r.size())}});
        // ASCII only; as toLatin1 would write it.
        QByteArray& b = uit_->buffer();
        const qsizetype begin = b.size();
        b.resize(begin + r.size());
        char* p = b.data() + begin;
        for (qsizetype i = 0; i < r.size(); ++i) {
            const char16_t u = r[i].unicode();
            p[i] = u < 0x100 ? char(u) : '?';
        }
        uit_->buffer() += "\r\n";
        uit_->vol();
    }

    const QDateTime nu_;
    int n_ = 0;
    int rij_ = 0;  // the row being handled, for the error log
    bool splitsen_ = false;
    bool perDag_ = false;
    QString vandaag_;
    QString valuta_;
    QString rekening_;  // ASCII, at most 34 characters
    QChar structuur_;
    qint64 beginsaldo_ = 0;
    std::vector<qint64> bedragen_;  // amounts of the rows in cents
    qint64 bestandsSom_ = 0;        // signed sum of the file being written
    std::unique_ptr<Uitvoerbestand> uit_;
};

}  // namespace

bool SchrijfCODA(const QString& sPad) {
    return SchrijfCODA(sPad, QDateTime::currentDateTime());
}

bool SchrijfCODA(const QString& sPad, const QDateTime& dtNu) {
    return Schrijver(dtNu).schrijf(sPad);
}

}  // namespace Exportformaten
