// Concatenations build their text in one allocation.
#define QT_USE_QSTRINGBUILDER

#include "writers/CamtWriter.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Conversie.h"
#include "core/Geld.h"
#include "core/Host.h"
#include "core/LineSplitter.h"
#include "core/SortTransactions.h"
#include "core/StatementHeader.h"
#include "core/TextHelpers.h"
#include "settings/IniFile.h"
#include "writers/AfschriftOverzicht.h"
#include "writers/CamtText.h"
#include "writers/WriterSupport.h"

namespace Exportformaten {

namespace {

using namespace Conversie;

// Lengths the schema allows.
constexpr qsizetype kMaxId = 35;
constexpr qsizetype kMaxNaam = 140;
constexpr qsizetype kMaxUstrd = 140;
constexpr qsizetype kMaxInfo = 500;
constexpr qsizetype kMaxRekeningId = 34;

// The deepest path written here has ten open elements: Document, BkToCstmrStmt, Stmt, Ntry,
// NtryDtls, TxDtls, RltdPties, DbtrAcct, Id, Othr. A new level counts against this limit. When the
// limit changes, the tabs in kTabs and the entries of stapel_ must change with it.
constexpr int kMaxDiepte = 12;

// An amount as the file writes it: two decimals with a point, no sign.
constexpr size_t kMaxBedrag = size_t(Geld::kMaxTekens);

// The text is built on the stack; Geld::schrijf returns the position after the last character, so
// the difference with b is the length. For example, 12345 gives "123.45".
QByteArray bedragTekst(qint64 centen) {
    char b[kMaxBedrag];
    return QByteArray(b, Geld::schrijf(b, centen, '.', Geld::Teken::Geen) - b);
}

// A text the writer wrote itself, with its length: a tag name or a fixed value.
struct Vast {
    // Takes a string literal and drops its closing zero: "Document" has N = 9 and n = 8. The
    // conversion is implicit, so calls can pass plain literals. In a choice such as bij ? "CRDT" :
    // "DBIT" both literals must have the same length, because otherwise they decay to pointers,
    // which this constructor does not accept.
    template <size_t N>
    constexpr Vast(const char (&t)[N]) : s(t), n(N - 1) {}
    const char* s;
    size_t n;
};

// Returns the position after the copied text, so calls can be chained. It checks no room: the
// caller has reserved it with ruimte beforehand.
char* kopieer(char* p, Vast v) {
    std::memcpy(p, v.s, v.n);
    return p + v.n;
}

// XML as lines: one element per line, one TAB per level in front, CR LF after every line. Tag names
// are the writer's own literals; every text and attribute value is escaped. The lines are made in
// a buffer of their own, which goes to the file in blocks.
class Xml {
  public:
    explicit Xml(Uitvoerbestand& f) : f_(f) { groei(2 * kBlok); }

    // A line as it stands, outside every element (the declaration).
    void regel(const char* r) {
        const size_t n = std::strlen(r);
        char* p = ruimte(n + 2);
        std::memcpy(p, r, n);
        p += n;
        p_ = eol(p);
    }
    // The root element's start line, with its fixed attributes.
    void wortel(Vast tag, const char* startregel) {
        // The start line is written as it stands and without indentation, because it carries
        // attributes. Only the bare tag goes on the stack, which is what sluit needs for the end
        // tag.
        regel(startregel);
        push(tag);
    }
    void open(Vast tag) {
        // The room is the full indentation, the tag, and four characters for the two brackets, CR
        // and LF. All of kMaxDiepte is counted at each depth, since inspring copies that many tabs
        // whatever the depth is.
        char* p = ruimte(kMaxDiepte + tag.n + 4);
        p = inspring(p);
        *p++ = '<';
        p = kopieer(p, tag);
        *p++ = '>';
        p_ = eol(p);
        // Pushed after the line is made, so the start tag stands at its parent's depth and the
        // children one level deeper.
        push(tag);
    }
    // Closes the innermost open element.
    void sluit() {
        if (diepte_ == 0) throw std::logic_error("CAMT.053: no element left to close");
        // The depth goes down before the line is indented, so the end tag lines up with its start
        // tag.
        const Vast tag = stapel_[--diepte_];
        char* p = ruimte(kMaxDiepte + tag.n + 5);
        p = inspring(p);
        p_ = eind(p, tag);
        // The buffer starts at two blocks and is emptied here once one block is filled. Most
        // flushes therefore fall between elements, and ruimte has to step in just when a long run
        // of lines closes nothing.
        if (size_t(p_ - begin_) >= kBlok) leeg();
    }
    void tekst(Vast tag, QStringView t) {
        // Escaping can lengthen the text, so the room is for the worst case of every UTF-16 unit.
        // The seven other characters are the brackets and slash of both tags, CR and LF.
        char* p = ruimte(kMaxDiepte + 2 * tag.n + 7 + size_t(t.size() * Camt::kEscapedPerEenheid));
        p = start(p, tag);
        p = Camt::schrijfEscaped(p, t);
        p_ = eind(p, tag);
    }
    // For bytes that need no escaping, such as numbers, dates and amounts made by the writer. Text
    // from the table or the header belongs in tekst.
    void ascii(Vast tag, QByteArrayView t) {
        char* p = ruimte(kMaxDiepte + 2 * tag.n + 7 + size_t(t.size()));
        p = start(p, tag);
        std::memcpy(p, t.data(), size_t(t.size()));
        p_ = eind(p + t.size(), tag);
    }
    void vast(Vast tag, Vast waarde) {
        char* p = ruimte(kMaxDiepte + 2 * tag.n + 7 + waarde.n);
        p = start(p, tag);
        p_ = eind(kopieer(p, waarde), tag);
    }
    // The amount is written without its sign, so the caller has to give the direction in a
    // CdtDbtInd element of its own.
    void bedrag(Vast tag, QStringView valuta, qint64 centen) {
        char* p = ruimte(kMaxDiepte + 2 * tag.n + 15 + kMaxBedrag +
                         size_t(valuta.size() * Camt::kEscapedPerEenheid));
        p = inspring(p);
        *p++ = '<';
        p = kopieer(p, tag);
        p = kopieer(p, " Ccy=\"");
        p = Camt::schrijfEscaped(p, valuta);
        *p++ = '"';
        *p++ = '>';
        p = Geld::schrijf(p, centen, '.', Geld::Teken::Geen);
        p_ = eind(p, tag);
    }
    // A date yymmdd as 20yy-mm-dd, with `achter` after it.
    void datum(Vast tag, QStringView yymmdd, Vast achter = "") {
        char* p = ruimte(kMaxDiepte + 2 * tag.n + 17 + achter.n);
        p = start(p, tag);
        // Six characters are read without a look at the length, so the date must have been checked
        // before. With "240315" and "T00:00:00" the result is 2024-03-15T00:00:00: the dashes go
        // in before the third and fifth digit.
        const char16_t* d = yymmdd.utf16();
        *p++ = '2';
        *p++ = '0';
        for (int k = 0; k < 6; ++k) {
            if (k == 2 || k == 4) *p++ = '-';
            *p++ = char(d[k]);
        }
        p = kopieer(p, achter);
        p_ = eind(p, tag);
    }
    int diepte() const { return diepte_; }
    // Writes what is left; the file is complete once every element is closed.
    void leeg() {
        f_.schrijf(QByteArrayView(begin_, p_ - begin_));
        p_ = begin_;
    }

  private:
    static constexpr size_t kBlok = 1 << 16;
    // Exactly kMaxDiepte tabs and the closing zero. With fewer tabs the array would be filled up
    // with zero bytes, and inspring would copy those into deep lines.
    static constexpr char kTabs[kMaxDiepte + 1] = "\t\t\t\t\t\t\t\t\t\t\t\t";

    // Room for n more bytes at the end of the buffer.
    char* ruimte(size_t n) {
        if (size_t(eind_ - p_) < n) {
            leeg();
            // An empty buffer can still be too small for one very long text. It is then replaced
            // by one of the needed size, which stays in use afterwards.
            if (size_t(eind_ - begin_) < n) groei(n);
        }
        return p_;
    }
    // An empty buffer of at least n bytes.
    void groei(size_t n) {
        // The old buffer and its contents go, so ruimte empties it to the file first.
        buffer_ = std::make_unique<char[]>(n);
        begin_ = p_ = buffer_.get();
        eind_ = begin_ + n;
    }
    void push(Vast tag) {
        if (diepte_ >= kMaxDiepte) throw std::logic_error("CAMT.053: elements nested too deep");
        stapel_[diepte_++] = tag;
    }
    char* inspring(char* p) const {
        // A copy of fixed length needs no loop over the depth. The surplus tabs are overwritten by
        // the tag that follows, and the caller's room covers them.
        std::memcpy(p, kTabs, kMaxDiepte);  // all of them, then the ones of this depth kept
        return p + diepte_;
    }
    static char* eol(char* p) {
        *p++ = '\r';
        *p++ = '\n';
        return p;
    }
    char* start(char* p, Vast tag) const {
        p = inspring(p);
        *p++ = '<';
        p = kopieer(p, tag);
        *p++ = '>';
        return p;
    }
    static char* eind(char* p, Vast tag) {
        *p++ = '<';
        *p++ = '/';
        p = kopieer(p, tag);
        *p++ = '>';
        return eol(p);
    }

    Uitvoerbestand& f_;
    std::unique_ptr<char[]> buffer_;
    char* begin_ = nullptr;
    char* p_ = nullptr;
    char* eind_ = nullptr;
    // Vast has no default constructor, so every place needs its own initial value.
    Vast stapel_[kMaxDiepte] = {"", "", "", "", "", "", "", "", "", "", "", ""};
    int diepte_ = 0;
};

// The century is put in front because the table holds two-digit years: "240301" is read as
// 20240301. A text that is no date gives an invalid QDate.
QDate kalenderDatum(const QString& yymmdd) {
    return QDate::fromString(QStringLiteral("20") + yymmdd, QStringLiteral("yyyyMMdd"));
}

QByteArray isoDatum(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
}

// The width is a minimum: nullen(7, 4) gives "0007", but nullen(12345, 4) stays "12345".
// Identifications built with it can thus grow when a counter outruns its digits.
QString nullen(qint64 getal, int breedte) {
    return QStringLiteral("%1").arg(getal, breedte, 10, QLatin1Char('0'));
}

// A cell of a summary row (two decimals with a point, maybe "-") in cents.
qint64 celCenten(const QString& cel) {
    // The strict reader is given a decimal comma, so "-12.50" goes in as "-12,50" and comes out as
    // -1250. The cell is copied first because replace changes the string it is called on. The
    // summary is the program's own work, so a cell that cannot be read is a logic error and not a
    // fault in the user's data.
    const auto c = Geld::iStriktBedrag(QString(cel).replace(u'.', u','), Geld::Strikt::Saldo);
    if (!c) throw std::logic_error("CAMT.053: summary cell is no amount");
    return *c;
}

// sMaakReferentie with `achter` after it, made on the stack when it fits.
class Referentie {
  public:
    // The view that is returned points into this object. It holds until the next call of maak or
    // the end of the object, whichever comes first, so a reference that is needed later must have
    // a Referentie of its own.
    QStringView maak(const QString& prefix, int lengte, qint64 nummer, QStringView achter = {}) {
        // The longer of the asked length and the prefix is compared with the 64 places. Length 9
        // with the eight characters ":CI000DI" needs 17 and stays on the stack; what does not fit
        // is made in lang_.
        if (std::max<qsizetype>(lengte, prefix.size()) + achter.size() > kRuimte) {
            lang_ = sMaakReferentie(prefix, lengte, nummer) + achter;
            return lang_;
        }
        const qsizetype n = iMaakReferentie(tekens_, prefix, lengte, nummer);
        std::copy(achter.begin(), achter.end(), tekens_ + n);
        return QStringView(tekens_, n + achter.size());
    }

  private:
    static constexpr qsizetype kRuimte = 64;
    QChar tekens_[kRuimte];
    QString lang_;
};

// Serves one run: the counters for files, statements and summary rows start with the object and
// are not set back, so each call of SchrijfCAMT053 makes a new one.
class Schrijver {
  public:
    Schrijver(int variant, const QDateTime& nu) : variant_(variant), nu_(nu) {}

    bool schrijf(const QString& pad) {
        const auto kop = [this]() -> QString {
            return QStringLiteral("CAMT053 / ") + QString::number(variant_);
        };
        // The order matters. The sort in begin fixes the row numbers by which controleer stores
        // the amounts, the summary must exist before afschriftKop reads it, and the output comes
        // last so that refused data leaves no file behind.
        if (schrijfOfMeld(kop, rij_, [&] {
                begin();
                controleer();
                MaakAfschriftOverzicht();
                schrijfBestanden(pad);
            }))
            return true;
        // The Xml object holds a reference to the output, so it goes first. Its lines that were
        // not yet flushed disappear with it.
        xml_.reset();
        uit_.reset();  // an unfinished file is dropped; the earlier file of that name stays
        return false;
    }

  private:
    bool is(std::initializer_list<int> varianten) const {
        for (int v : varianten)
            if (v == variant_) return true;
        return false;
    }

    // Reads the settings, refuses an unknown variant or an empty table, and sorts. The sort is
    // needed because schrijfBestanden finds the end of a day or month by comparing neighbouring
    // rows; equal dates that lie apart would give several statements for one day.
    void begin() {
        if (!is({1, 2, 3, 5, 6, 7}))
            throw schrijffout(1114, {{u"[VARIANT]", QString::number(variant_)}});
        boekdatumIsRente_ = sINIlees(QStringLiteral("BOOKISEFFDATE"), 1).toUpper() == u"TRUE";
        perDag_ = sINIlees(QStringLiteral("DAGAFSL"), 1).compare(u"true", Qt::CaseInsensitive) == 0;
        perMaand_ = Conversie::opties.CBmaand;
        n_ = iAantalTransacties;
        controleerAantal(n_);
        if (n_ == 0)
            throw schrijffout(1115);
        SorteerTransacties();
    }

    // Everything that decides what the files hold, checked before any file is made.
    void controleer() {
        valuta_ = isoValuta(sValuta);
        // Forbidden characters are removed before the trim and the test for empty, so an account
        // made up of nothing else is refused too.
        rekening_ = Camt::zonderVerboden(sBankrekening).trimmed();
        if (rekening_.isEmpty())
            throw schrijffout(1116);
        // Empty when the account is no IBAN. Otherwise its result also replaces the account text,
        // so the identifications and the Acct element use the same form.
        iban_ = Camt::geldigeIBAN(rekening_);
        if (!iban_.isEmpty()) rekening_ = iban_;
        const qint64 begin =
            saldoCenten(sBeginsaldo, false);
        qint64 som = 0;
        // Rows count from 1; place 0 stays unused so that bedragen_ can be indexed by row number.
        bedragen_.assign(size_t(n_) + 1, 0);
        for (int r = 1; r <= n_; ++r) {
            rij_ = r;
            const qint64 c = rijCenten(r);
            // Kept for the entry's Amt, which has no sign. The balance check adds up the iCenten
            // of the row instead.
            bedragen_[size_t(r)] = c;
            som += rijBedrag[r].iCenten;
        }
        // Back to no row, so a failure in the check on the closing balance is not logged against
        // the last row.
        rij_ = 0;
        // The statement of the whole table closes on the closing balance the caller gives.
        controleerEindsaldo(begin, som);
    }

    static bool credit(int i) { return rijBedrag[i].bCredit; }
    const QString& d(int i) const { return sDatum[i]; }

    // One pass over the rows, in which two flags postpone the opening of a file or statement until
    // there is a row for it. Take day statements in month files with rows 240131 and 240201. After
    // the first row the day changes and its Stmt is closed; the month changes too, so the file is
    // closed without closing Stmt again. The second row then opens a new file, which in turn asks
    // for a new statement.
    void schrijfBestanden(const QString& basis) {
        bool bestandDue = true;
        bool afschriftDue = false;
        QString maand = d(1).left(4);
        QString dag = d(1);
        for (int i = 1; i <= n_; ++i) {
            rij_ = i;
            if (bestandDue) {
                openBestand(perMaand_ ? splitsPad(basis, d(i), false) : basis);
                bestandDue = false;
                afschriftDue = true;
            }
            if (afschriftDue) {
                afschriftKop(i);
                afschriftDue = false;
            }
            // Raised before the entry is written, so the references in each file start at 1.
            ++boeking_;
            boeking(i);

            bool dagEinde = false;
            if (perDag_ && i < n_ && d(i + 1) != dag) {
                xml_->sluit();  // Stmt
                afschriftDue = true;
                dag = d(i + 1);
                // Moves on together with the statements: the summary row for the next day must be
                // the next row of dsDagOverzicht. maandRij_ does the same for the months.
                ++dagRij_;
                dagEinde = true;
            }
            // The tests on the next row stop at the last one, so the final statement and file are
            // closed separately here and below.
            if (i == n_) xml_->sluit();  // Stmt
            if (perMaand_ && i < n_ && d(i + 1).left(4) != maand) {
                // With day statements the change of day has already closed Stmt. A second call
                // would close BkToCstmrStmt, and sluitBestand would then find too few open
                // elements.
                if (!dagEinde) xml_->sluit();  // Stmt
                sluitBestand();
                bestandDue = true;
                ++maandRij_;
                maand = d(i + 1).left(4);
            }
            if (i == n_) sluitBestand();
            host().yieldPoint();
        }
    }

    void openBestand(const QString& pad) {
        uit_ = std::make_unique<Uitvoerbestand>(pad);
        uit_->open();
        xml_ = std::make_unique<Xml>(*uit_);
        // Raised before groepskop, because berichtId uses the number to keep the files of one run
        // apart. Unlike boeking_ it goes on counting over the files.
        ++bestand_;
        boeking_ = 0;
        if (variant_ == 1)
            xml_->regel("<?xml version='1.0' encoding='UTF-8'?>");
        else if (is({2, 3, 6}))
            xml_->regel("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
        else
            xml_->regel("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>");
        if (is({1, 2, 3}))
            xml_->wortel(
                "Document",
                "<Document xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                "xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\" "
                "xsi:schemaLocation=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02 camt.053.001.02.xsd\">");
        else if (variant_ == 6)
            xml_->wortel("Document",
                         "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08\" "
                         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                         "xsi:schemaLocation=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08 "
                         "file:///C:/Users/Velmorin/Downloads/camt.053.001.08.xsd\">");
        else
            xml_->wortel("Document", "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\">");
        xml_->open("BkToCstmrStmt");
        groepskop();
    }

    void sluitBestand() {
        xml_->sluit();  // BkToCstmrStmt
        xml_->sluit();  // Document
        // Guards against an open without its sluit. It stands before the output is closed, so a
        // file with a wrong structure ends as a failed run.
        if (xml_->diepte() != 0) throw std::logic_error("CAMT.053: elements left open");
        // The last lines are still in the buffer and have to reach the output before it is closed.
        xml_->leeg();
        uit_->sluit();
        xml_.reset();
        uit_.reset();
    }

    // Fields of the creation time stamp.
    QString stempel(const char* vorm) const { return nu_.toString(QLatin1String(vorm)); }

    QByteArray aanmaakTijd() const {
        const int offset = nu_.offsetFromUtc();
        // The sign is taken off before the division and written once in front. An offset of -12600
        // seconds becomes 210 minutes and so "-03:30"; 3600 seconds gives "+01:00".
        const int minuten = (offset < 0 ? -offset : offset) / 60;
        return (stempel("yyyy-MM-ddTHH:mm:ss") + QStringLiteral(".000") + (offset < 0 ? u'-' : u'+') +
                nullen(minuten / 60, 2) + u':' + nullen(minuten % 60, 2))
            .toLatin1();
    }

    // The message identification: the bank's form, unique for every file of every run to the millisecond.
    QString berichtId() const {
        // Nine digits of time and at least three for the file number.
        const QString uniek = stempel("HHmmsszzz") + nullen(bestand_, 3);
        switch (variant_) {
            case 1:
                return stempel("yyyyMMdd") + nullen(bestand_ - 1, 7) + u'_' + stempel("yyyyMMddHHmmsszzz");
            case 2:
                return Camt::laatsteTekens(rekening_, 10) + u'.' + stempel("yyyy-MM-dd") + u'.' + uniek;
            case 3:
                return QStringLiteral("CAMT053PRO") + stempel("yyyyMMdd") + uniek;
            case 5: {
                // The fixed tail comes first, because its length decides how much of the account
                // fits: two dashes, ten characters of date and twelve of uniek make 24, which
                // leaves the last 11 characters of the account.
                const QString rest = u'-' + stempel("yyyy-MM-dd") + u'-' + uniek;
                return Camt::laatsteTekens(rekening_, kMaxId - rest.size()) + rest;
            }
            case 6:
                return stempel("yyyyMMddHHmmsszzz") + nullen(bestand_ - 1, 6);
            default:
                return QStringLiteral("TRIODOS/NL/") + stempel("yyyyMMddHHmm") + stempel("sszzz") +
                       nullen(bestand_, 3);
        }
    }

    void groepskop() {
        Xml& x = *xml_;
        x.open("GrpHdr");
        x.tekst("MsgId", Camt::eersteTekens(berichtId(), kMaxId));
        // Kept because afschriftKop repeats it in each statement; groepskop therefore has to run
        // before the first statement of a file.
        aanmaakTijd_ = aanmaakTijd();
        x.ascii("CreDtTm", aanmaakTijd_);
        if (is({2, 6})) {
            x.open("MsgPgntn");
            x.vast("PgNb", "1");
            x.vast("LastPgInd", "true");
            x.sluit();
        }
        if (variant_ == 6) x.vast("AddtlInf", "SPS/2.0/PROD");
        x.sluit();
    }

    QString afschriftId() const {
        const qint64 nr = afschrift_;
        switch (variant_) {
            case 1:
                return stempel("yyyyMMddHHmmss") + QStringLiteral("013000") + nullen(nr, 4);
            case 2:
                return Camt::laatsteTekens(rekening_, 10) + u'.' + stempel("yyyy-MM-dd");
            case 3:
                return QStringLiteral("CAMT0530000000000000") + nullen(nr, 4);
            case 5: {
                // The tail of a dash and the date has 11 characters, so up to 24 characters of the
                // account remain in front of it.
                const QString rest = u'-' + stempel("yyyy-MM-dd");
                return Camt::laatsteTekens(rekening_, kMaxId - rest.size()) + rest;
            }
            case 6:
                return stempel("yyyyMMddHHmmss") + QStringLiteral("00000") + nullen(nr, 4);
            default:
                return stempel("yyyyMMddHHmm") + QStringLiteral("0/") + QString::number(nr);
        }
    }

    // An account: its IBAN when it is one, otherwise the text as another identification.
    void rekeningId(const QString& iban, const QString& tekst) {
        Xml& x = *xml_;
        x.open("Id");
        if (!iban.isEmpty()) {
            x.tekst("IBAN", iban);
        } else {
            x.open("Othr");
            x.tekst("Id", Camt::eersteTekens(tekst, kMaxRekeningId));
            x.sluit();
        }
        x.sluit();
    }

    void afschriftKop(int i) {
        Xml& x = *xml_;
        x.open("Stmt");
        // Comes before afschriftId and the sequence number, which both use the new value. The
        // count runs on over all files of the run.
        ++afschrift_;
        x.tekst("Id", Camt::eersteTekens(afschriftId(), kMaxId));
        const qint64 nr = afschrift_;
        switch (variant_) {
            case 2:
                x.ascii("ElctrncSeqNb", QByteArray("0000000000000" + nullen(nr, 5).toLatin1()));
                break;
            case 3:
                x.ascii("ElctrncSeqNb", nullen(nr, 5).toLatin1());
                break;
            case 5:
                x.ascii("ElctrncSeqNb", QByteArray::number(nr));
                break;
            case 6:
                x.ascii("ElctrncSeqNb", nullen(nr, 3).toLatin1());
                break;
            case 7:
                x.ascii("LglSeqNb", QByteArray::number(nr));
                break;
        }
        x.ascii("CreDtTm", aanmaakTijd_);

        // The statement's period and figures come from its summary row; it starts on its own first
        // booking date.
        const Dataset& ds = perDag_ ? dsDagOverzicht : perMaand_ ? dsMaandOverzicht : dsTotaalOverzicht;
        // Day statements go before month files in this choice: with both on, a month file holds
        // day statements and each takes its figures from the day table. Without either there is a
        // single summary row.
        const qint64 r = perDag_ ? dagRij_ : perMaand_ ? maandRij_ : 1;
        const QString start = d(i);
        const QString eind = ds.GetCell(r, kolENDDATE);
        // datum below reads six characters unchecked and kalenderDatum needs a real date, so the
        // cell is tested before either is used.
        if (!bIsDDMMdatum(eind)) throw std::logic_error("CAMT.053: summary row without its end date");
        const qint64 debet = ds.GetCell(r, kolDEBCOUNT).toLongLong();
        const qint64 credit = ds.GetCell(r, kolCRDCOUNT).toLongLong();
        const qint64 debetSom = celCenten(ds.GetCell(r, kolDEBSUM));
        const qint64 creditSom = celCenten(ds.GetCell(r, kolCRDSUM));
        const qint64 openen = celCenten(ds.GetCell(r, kolBALSTART));
        // Derived from the same figures that the statement shows, so they agree with each other.
        // Opening at 100.00 with 50.00 credit and 30.00 debit gives 10000 + 5000 - 3000 = 12000
        // cents.
        const qint64 sluiten = openen + creditSom - debetSom;

        if (is({1, 6, 7})) {
            x.open("FrToDt");
            x.datum("FrDtTm", start, "T00:00:00");
            x.datum("ToDtTm", eind, "T23:59:59");
            x.sluit();
        }

        x.open("Acct");
        rekeningId(iban_, rekening_);
        if (variant_ == 1) {
            x.open("Tp");
            x.vast("Cd", "CACC");
            x.sluit();
        }
        x.tekst("Ccy", valuta_);
        if (is({3, 7})) x.vast("Nm", "company name");
        if (variant_ == 6) {
            x.open("Ownr");
            x.vast("Nm", "company name");
            x.sluit();
        }
        QString bic;
        if (variant_ == 1) bic = QStringLiteral("INGBNL2A");
        if (variant_ == 2) bic = QStringLiteral("ABNANL2A");
        // The look-up goes by IBAN when there is one. Variants 3 and 6 get no bank code here, and
        // a look-up without result leaves it empty; in both cases Svcr is left out altogether.
        if (is({5, 7})) bic = Camt::zonderVerboden(sZoekBIC(iban_.isEmpty() ? rekening_ : iban_)).trimmed();
        if (!bic.isEmpty()) {
            x.open("Svcr");
            x.open("FinInstnId");
            x.tekst("BIC", bic);
            x.sluit();
            x.sluit();
        }
        x.sluit();  // Acct

        // The opening balance is that of the evening before the first booking, so it carries the
        // previous calendar day: a statement starting on 240301 opens with 2024-02-29.
        balansen(openen, kalenderDatum(start).addDays(-1), sluiten, kalenderDatum(eind));
        samenvatting(debet, credit, debetSom, creditSom);
    }

    void balans(Vast code, qint64 centen, const QByteArray& datum) {
        Xml& x = *xml_;
        x.open("Bal");
        x.open("Tp");
        x.open("CdOrPrtry");
        x.vast("Cd", code);
        x.sluit();
        x.sluit();
        x.bedrag("Amt", valuta_, centen);
        // Amt has no sign, so the direction is told here: -2550 cents becomes 25.50 with DBIT. A
        // balance of zero counts as credit.
        x.vast("CdtDbtInd", centen >= 0 ? "CRDT" : "DBIT");
        x.open("Dt");
        x.ascii("Dt", datum);
        x.sluit();
        x.sluit();
    }

    // Chooses the balance types for each variant; CLBD is the one they all have. PRCD and OPBD
    // carry the same opening amount and date, the closing types the same closing amount and date.
    void balansen(qint64 openen, const QDate& openDatum, qint64 sluiten, const QDate& sluitDatum) {
        const QByteArray od = isoDatum(openDatum);
        const QByteArray sd = isoDatum(sluitDatum);
        if (is({1, 2, 3, 7})) balans("PRCD", openen, od);
        if (is({1, 3, 5, 6, 7})) balans("OPBD", openen, od);
        balans("CLBD", sluiten, sd);
        if (is({1, 3, 6})) {
            balans("CLAV", sluiten, sd);
            balans("FWAV", sluiten, sd);
            if (variant_ == 1) balans("FWAV", sluiten, sd);
        }
    }

    void aantalEnSom(Vast groep, qint64 aantal, qint64 som) {
        Xml& x = *xml_;
        x.open(groep);
        x.ascii("NbOfNtries", QByteArray::number(aantal));
        x.ascii("Sum", bedragTekst(som));
        x.sluit();
    }

    void familie(Xml& x, bool credit, Vast subfamilie) {
        x.open("Domn");
        x.vast("Cd", "PMNT");
        x.open("Fmly");
        x.vast("Cd", credit ? "RCDT" : "ICDT");
        x.vast("SubFmlyCd", subfamilie);
        x.sluit();
        x.sluit();
    }

    void codeTotaal(bool credit, qint64 aantal, qint64 som) {
        Xml& x = *xml_;
        x.open("TtlNtriesPerBkTxCd");
        x.ascii("NbOfNtries", QByteArray::number(aantal));
        x.ascii("Sum", bedragTekst(som));
        // A group holds bookings in one direction, so its net amount equals its sum; CdtDbtInd
        // gives the direction.
        x.ascii("TtlNetNtryAmt", bedragTekst(som));
        x.vast("CdtDbtInd", credit ? "CRDT" : "DBIT");
        x.open("BkTxCd");
        familie(x, credit, "ESCT");
        x.open("Prtry");
        x.vast("Cd", "501");
        x.vast("Issr", "RABOBANK");
        x.sluit();
        x.sluit();
        x.sluit();
    }

    void samenvatting(qint64 debet, qint64 credit, qint64 debetSom, qint64 creditSom) {
        if (!is({1, 3})) return;
        xml_->open("TxsSummry");
        // This is turnover and not a net figure: 50.00 credit and 30.00 debit are reported as
        // 80.00. The net result shows in the balances.
        aantalEnSom("TtlNtries", debet + credit, debetSom + creditSom);
        aantalEnSom("TtlCdtNtries", credit, creditSom);
        aantalEnSom("TtlDbtNtries", debet, debetSom);
        if (variant_ == 3) {
            // A direction without bookings gets no group, while the totals above are written even
            // when they are zero.
            if (debet > 0) codeTotaal(false, debet, debetSom);
            if (credit > 0) codeTotaal(true, credit, creditSom);
        }
        xml_->sluit();
    }

    void boeking(int i) {
        Xml& x = *xml_;
        const QString& datum = d(i);
        const bool bij = credit(i);
        const qint64 bedrag = bedragen_[size_t(i)];

        x.open("Ntry");
        Referentie ref;
        // The reference is the booking date followed by the entry number within the file, each
        // variant with its own length. Each view is used at once, so one Referentie serves all
        // three lines.
        if (is({1, 7})) x.tekst("NtryRef", ref.maak(datum, 27, boeking_));
        if (variant_ == 6) x.tekst("NtryRef", ref.maak(datum, 17, boeking_));
        if (variant_ == 5) x.tekst("NtryRef", ref.maak(datum, 19, boeking_));
        x.bedrag("Amt", valuta_, bedrag);
        x.vast("CdtDbtInd", bij ? "CRDT" : "DBIT");
        if (variant_ == 6) x.vast("RvslInd", "false");
        if (variant_ == 6) {
            x.open("Sts");
            x.vast("Cd", "BOOK");
            x.sluit();
        } else {
            x.vast("Sts", "BOOK");
        }
        // An empty value date is the booking date, also in the table; the booking date as value date
        // (setting BOOKISEFFDATE) is written, not stored, so a later save still has the real value dates.
        if (sRenteDatum[i].isEmpty()) sRenteDatum.set(i, datum);
        const QString& rente = boekdatumIsRente_ ? datum : sRenteDatum[i];
        x.open("BookgDt");
        x.datum("Dt", datum);
        x.sluit();
        x.open("ValDt");
        x.datum("Dt", rente);
        x.sluit();
        // A second object, because `servicer` looks into its memory and variant 6 writes it once
        // more under Refs. It has to live until then.
        Referentie dienst;
        QStringView servicer;
        // Variants 5 and 7 have no case here: their view stays empty and the element is skipped.
        switch (variant_) {
            case 1:
                servicer = dienst.maak(datum, 32, boeking_);
                break;
            case 2:
                servicer = dienst.maak(datum, 19, boeking_);
                break;
            case 3:
                servicer = dienst.maak(datum, 9, boeking_, u":CI000DI");
                break;
            case 6:
                servicer = dienst.maak(datum, 16, boeking_);
                break;
        }
        if (!servicer.isEmpty()) x.tekst("AcctSvcrRef", servicer);

        x.open("BkTxCd");
        // Variant 6 has just the domain code, variants 5 and 7 just the proprietary one, and
        // variants 1, 2 and 3 have both.
        if (is({1, 2, 3, 6})) familie(x, bij, variant_ == 6 ? "AUTT" : "ESCT");
        if (variant_ != 6) {
            x.open("Prtry");
            switch (variant_) {
                case 1:
                    x.vast("Cd", "00100");
                    x.vast("Issr", "ING Group");
                    break;
                case 2:
                    x.vast("Cd", "N654");
                    x.vast("Issr", "ABNAMRO");
                    break;
                case 3:
                    x.vast("Cd", "501");
                    x.vast("Issr", "RABOBANK");
                    break;
                case 5:
                    x.vast("Cd", "Overschrijving");
                    x.vast("Issr", "REGIOBANK");
                    break;
                default:
                    x.vast("Cd", "ET");
            }
            x.sluit();
        }
        x.sluit();  // BkTxCd

        // Cleaned first and cut afterwards, so removed characters do not use up any of the allowed
        // length.
        const QString eref = Camt::eersteTekens(Camt::zonderVerboden(sEREF[i]), kMaxId);
        const QString naam = Camt::eersteTekens(Camt::zonderVerboden(sNaam[i]), kMaxNaam);
        // Not cut yet, because the same text goes to elements with different limits: 140
        // characters for Ustrd and 500 for the additional information.
        const QString omschrijving = sEnkeleSpaties(Camt::zonderVerboden(sOmschr[i])).trimmed();

        x.open("NtryDtls");
        x.open("TxDtls");
        // Refs would be empty without a reference, so it is opened just when something goes in:
        // variant 6 has its servicer reference, the others need an end-to-end reference.
        if (variant_ == 6 || !eref.isEmpty()) {
            x.open("Refs");
            if (variant_ == 6) x.tekst("AcctSvcrRef", servicer);
            if (!eref.isEmpty()) x.tekst("EndToEndId", eref);
            x.sluit();
        }
        if (!naam.isEmpty() && variant_ != 6) partijen(i, bij, naam);
        if (is({1, 2, 3, 5})) {
            const QString ustrd = Camt::eersteTekens(omschrijving, kMaxUstrd);
            if (!ustrd.isEmpty()) {
                x.open("RmtInf");
                x.tekst("Ustrd", ustrd);
                x.sluit();
            }
        } else if (variant_ == 6) {
            x.bedrag("Amt", valuta_, bedrag);
            x.vast("CdtDbtInd", bij ? "CRDT" : "DBIT");
        } else if (!omschrijving.isEmpty()) {
            x.tekst("AddtlTxInf", Camt::eersteTekens(omschrijving, kMaxInfo));
        }
        x.sluit();  // TxDtls
        x.sluit();  // NtryDtls
        // Variant 7 has already put the description in AddtlTxInf under TxDtls, so it is not
        // repeated at the level of the entry.
        if (variant_ != 7 && !omschrijving.isEmpty())
            x.tekst("AddtlNtryInf", Camt::eersteTekens(omschrijving, kMaxInfo));
        x.sluit();  // Ntry
    }

    // The other party, debtor of a credit and creditor of a debit, with its account and bank.
    void partijen(int i, bool bij, const QString& naam) {
        Xml& x = *xml_;
        const QString tegen = Camt::zonderVerboden(sTegrek[i]).trimmed();
        const QString iban = Camt::geldigeIBAN(tegen);
        x.open("RltdPties");
        x.open(bij ? "Dbtr" : "Cdtr");
        x.tekst("Nm", naam);
        x.sluit();
        // The account is optional. Without it there is neither an account element nor a look-up of
        // the bank, and the party consists of its name alone.
        if (!tegen.isEmpty()) {
            x.open(bij ? "DbtrAcct" : "CdtrAcct");
            rekeningId(iban, tegen);
            x.open("Tp");
            x.vast("Prtry", "General");
            x.sluit();
            x.tekst("Ccy", valuta_);
            x.sluit();
        }
        x.sluit();  // RltdPties
        const QString bic = tegen.isEmpty()
                                ? QString()
                                : Camt::zonderVerboden(sZoekBIC(iban.isEmpty() ? tegen : iban)).trimmed();
        if (!bic.isEmpty()) {
            x.open("RltdAgts");
            x.open(bij ? "DbtrAgt" : "CdtrAgt");
            x.open("FinInstnId");
            x.tekst("BIC", bic);
            x.sluit();
            x.sluit();
            x.sluit();
        }
    }

    const int variant_;
    const QDateTime nu_;
    bool boekdatumIsRente_ = false;
    bool perDag_ = false;
    bool perMaand_ = false;
    int n_ = 0;
    int rij_ = 0;  // the row being handled, for the error log
    QString valuta_;
    QString rekening_;              // the own account as written: its IBAN when it is one
    QString iban_;                  // "" when it is no IBAN
    std::vector<qint64> bedragen_;  // amounts of the rows in cents

    std::unique_ptr<Uitvoerbestand> uit_;
    std::unique_ptr<Xml> xml_;
    QByteArray aanmaakTijd_;
    int bestand_ = 0;       // files opened in this run
    // Not set back for a new file, so statement numbers continue over the months.
    qint64 afschrift_ = 0;  // statements begun in this run
    qint64 boeking_ = 0;    // entries of the file being written
    // Summary rows count from 1. Both positions run on through the whole table, also when a new
    // file begins.
    qint64 maandRij_ = 1;
    qint64 dagRij_ = 1;
};

}  // namespace

bool SchrijfCAMT053(const QString& sPad, int iVariant) {
    // The clock is read once here and handed on, so the overload with a given moment does all the
    // work and can repeat a run with the same time stamps.
    return SchrijfCAMT053(sPad, iVariant, QDateTime::currentDateTime());
}

bool SchrijfCAMT053(const QString& sPad, int iVariant, const QDateTime& dtNu) {
    return Schrijver(iVariant, dtNu).schrijf(sPad);
}

}  // namespace Exportformaten
