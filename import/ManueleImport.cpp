/*
 * Loads a text file or workbook into a grid table and turns the user's choices on that grid into
 * input for the import engine. A loader fills the table with a tick column followed by data
 * columns, so data column k is table column k + 1. Menu captions become two-character codes, one
 * pair per data column in a string that MaakStuurcode completes. SchrijfManueleRegels puts the
 * kept rows in sRegels; text loading uses that same global for the lines it reads, so writing has
 * to wait until loading is done.
 */
#include "import/ManueleImport.h"

#include "core/ErrorLog.h"
#include "core/Geld.h"
#include "core/Host.h"
#include "core/InputReader.h"
#include "core/LineSplitter.h"
#include "core/Meldingen.h"
#include "import/ImportEngine.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace Conversie {

namespace {

bool isBlank(const QString& tekst) { return tekst.trimmed().isEmpty(); }

struct RolRegel {
    int iTekst;            // interface text, or 0 for the literal
    const char16_t* sLiteral;
    const char16_t* sCode;
};

// The role table in the order in which a chosen caption is compared.
constexpr RolRegel kRollen[] = {
    {278, nullptr, u"**"}, {0, u"Auto DATE", u"DX"},        {237, nullptr, u"BX"}, {279, nullptr, u"B+"},
    {280, nullptr, u"B-"}, {320, nullptr, u"KE"},           {321, nullptr, u"KI"}, {0, u"D(ebit)/C(redit)", u"X4"},
    {0, u"Bij / Af", u"X2"}, {53, nullptr, u"V1"},          {282, nullptr, u"T1"}, {283, nullptr, u"R1"},
    {240, nullptr, u"N1"}, {285, nullptr, u"O1"},           {286, nullptr, u"O2"}, {0, u"EREF", u"H1"},
};

}  // namespace

QString sDataKop(qint64 k) { return QStringLiteral("DATA%1").arg(k, 3, 10, QLatin1Char('0')); }

// Looks at the file name alone, so a .csv inside a folder called map.xls is still a text file.
bool bIsWerkmapNaam(const QString& pad) {
    const QString naam = QFileInfo(pad).fileName().toLower();
    return naam.endsWith(QStringLiteral(".xls")) || naam.endsWith(QStringLiteral(".xlsx"));
}

Laaduitkomst ImportCSVdata(Dataset& ds, const QString& pad) {
    ds.clear();
    const int aantal = iLeesRegels(pad);
    if (bLeesFout) return Laaduitkomst::Leesfout;

    // First the widest line, so that every column exists before the cells are stored; the same
    // table as adding the columns while the lines are met, without laying the cells out anew.
    int laatste = -1;
    for (int j = 0; j < aantal; ++j) {
        const int n = importengine::iTelScheidingen(sRegels[j]);
        // n counts separators, so the line has n + 1 fields, while sVelden takes indexes 0 to
        // kMaxVelden. No head has been added yet, so returning here leaves the table empty.
        if (n > kMaxVelden) {
            host().message(Melding::sTekst(408, {{u"[REGEL]", QString::number(j + 1)},
                                                 {u"[VELDEN]", QString::number(n + 1)},
                                                 {u"[MAX]", QString::number(kMaxVelden + 1)}}));
            return Laaduitkomst::TeVeelVelden;
        }
        laatste = std::max(laatste, n);
    }

    ds.AddHead(QStringLiteral("X"), kTypeVinkje);
    for (int k = 0; k <= laatste; ++k) ds.AddHead(sDataKop(k + 1), kTypeTekst);
    if (laatste >= 0) ds.sData.reserve(size_t(aantal) * size_t(ds.colcount));

    for (int j = 0; j < aantal; ++j) {
        const qint64 r = j + 1;
        const QString& regel = sRegels[j];
        const int n = iSplitsRegel(regel, true, QString());
        bool leeg = isBlank(regel);
        if (leeg) ds.AddCell(QStringLiteral("1"), r, 1);
        bool allesLeeg = true;
        for (int k = 0; k <= n; ++k) {
            const QString& veld = sVelden[k];
            allesLeeg = allesLeeg && isBlank(veld);
            // An exact copy: the splitter's buffer is reused for the next line, and the cell holds
            // no spare capacity (a large file has a million cells).
            ds.AddCell(QString(veld.constData(), veld.size()), r, k + 2);
        }
        // A line of separators only is not blank itself but yields only blank fields, so it gets
        // its tick here; a blank line already got one above.
        if (allesLeeg && !leeg) ds.AddCell(QStringLiteral("1"), r, 1);
    }
    return Laaduitkomst::Geladen;
}

void VulUitWerkblad(Dataset& ds, const workbook::Sheet& blad) {
    using workbook::CellType;
    ds.clear();
    ds.AddHead(QStringLiteral("X"), kTypeVinkje);
    // Rows and columns keep their place in the sheet, so that a head names its sheet column also
    // when the used range does not start in the first row or column; rows above it are empty.
    const int kolommen = std::max(blad.lastColumn(), 0);  // the number of the last used column
    for (int c = 0; c < kolommen; ++c) ds.AddHead(sDataKop(c + 1), kTypeTekst);
    if (blad.lastRow() < 0) return;
    ds.sData.reserve(size_t(blad.lastRow() + 1) * size_t(ds.colcount));
    for (int i = 0; i <= blad.lastRow(); ++i) {
        const qint64 r = i + 1;
        bool inhoud = false;
        for (int c = 0; c < kolommen; ++c) {
            const workbook::Cell& cel = blad.cell(i, c);
            const QString veld = blad.field(i, c);
            if (cel.type == CellType::Text) inhoud = true;
            // A date-formatted number that gives no text does not count as content, whereas a text
            // cell counts even when its text is empty.
            if (cel.type == CellType::Number && (!cel.dateFormat || !veld.isEmpty())) inhoud = true;
            ds.AddCell(veld, r, c + 2);
        }
        if (!inhoud) ds.AddCell(QStringLiteral("1"), r, 1);
    }
}

Laaduitkomst ImportEXCELdata(Dataset& ds, const QString& pad) {
    ds.clear();
    const QString naam = QFileInfo(pad).fileName().toLower();
    const workbook::Kind soort = naam.endsWith(QStringLiteral(".xls")) ? workbook::Kind::Xls : workbook::Kind::Xlsx;
    const workbook::LoadResult werkmap = workbook::load(pad, soort);
    if (!werkmap.ok) {
        // Unlike a failed text load, a failed workbook load leaves the tick column in the table,
        // without rows.
        ds.AddHead(QStringLiteral("X"), kTypeVinkje);
        host().message(Melding::sTekst(410, {{u"[BESTAND]", Melding::sZichtbaar(QFileInfo(pad).fileName())}}) +
                       u'\n' + werkmap.error);
        return Laaduitkomst::WerkmapOnleesbaar;
    }
    VulUitWerkblad(ds, werkmap.sheet);
    return Laaduitkomst::Geladen;
}

Laaduitkomst LaadManueelBestand(Dataset& ds, const QString& pad) {
    ds.clear();
    return bIsWerkmapNaam(pad) ? ImportEXCELdata(ds, pad) : ImportCSVdata(ds, pad);
}

// Rounds up: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows. Without the column test an empty
// table would divide by zero.
qint64 iRasterRijen(const Dataset& ds) {
    if (ds.colcount < 1) return 0;
    const qint64 cellen = qint64(ds.sData.size());
    return (cellen + ds.colcount - 1) / ds.colcount;
}

// sManueleRegel uses this too, so the grouped text of a type 2 or 5 column is also what the engine
// receives.
QString sToonCel(const QString& tekst, qint64 type) {
    if (type == 2) return Geld::sGegroepeerd(tekst, 2);
    if (type == 5) return Geld::sGegroepeerd(tekst, 0);
    return tekst;
}

int iKolomBreedte(qint64 type) {
    switch (type) {
    case 6: return 30;
    case 2:
    case 5: return 100;
    case 3:
    case 4: return 70;
    default: return 250;
    }
}

// Captions are compared whole, letter case included, and the first match ends the search, so two
// interface texts that read the same give the code of the earlier row.
std::optional<RolKeuze> KeuzeVoorCaption(const QString& caption) {
    for (const RolRegel& r : kRollen) {
        const QString tekst = r.iTekst ? sTaalTeksten[r.iTekst] : QString::fromUtf16(r.sLiteral);
        if (caption == tekst) return RolKeuze{false, QString::fromUtf16(r.sCode)};
    }
    if (caption == kVanafHierUitvinken) return RolKeuze{true, QString()};
    return std::nullopt;
}

// With "DXBXO1", column 2 and code "N1" this joins "DX", "N1" and "O1"; column 4 would need 8
// characters, so the string stays as it is. The code must be two characters, or the later pairs
// shift.
QString UpdateStuurData(const QString& stuurData, qint64 kolom, const QString& code) {
    if (kolom < 1 || 2 * kolom > stuurData.size()) return stuurData;
    return stuurData.left(2 * (kolom - 1)) + code + stuurData.right(stuurData.size() - 2 * kolom);
}

QString ManueleStuurcode::tekst() const {
    return sGegevens + u'|' + QString::number(iAantalRegels) + u'|' + sOpties;
}

// "DXBXKEO1" with 12 lines has no mark, no R1 and one KE column, so tekst() gives
// "DXBXKXO1X3|12|R1A5K1".
ManueleStuurcode MaakStuurcode(const QString& stuurData, qint64 aantalRegels) {
    static const QRegularExpression kDebetCredit(QStringLiteral("(X[1-9]|X\\d)"));
    ManueleStuurcode uit;
    QString codes = stuurData;
    // A mark is an X followed by a digit, so the X of DX or BX does not count. The added pair
    // stands after the last column and leaves the column positions alone.
    if (!kDebetCredit.match(codes).hasMatch()) codes += QStringLiteral("X3");
    QString opties = QStringLiteral("R1");
    if (!codes.contains(QStringLiteral("R1"))) opties += QStringLiteral("A5");
    codes.replace(QStringLiteral("KI"), QStringLiteral("KX"));
    // This test has to precede the replacement: once KE and KI are both KX, K1 is the one trace
    // that a KE column existed.
    if (codes.contains(QStringLiteral("KE"))) {
        opties += QStringLiteral("K1");
        codes.replace(QStringLiteral("KE"), QStringLiteral("KX"));
    }
    uit.sGegevens = codes;
    uit.iAantalRegels = aantalRegels;
    uit.sOpties = opties;
    return uit;
}

// A row beyond the end of overgeslagen counts as kept, by the same test as in
// SchrijfManueleRegels, so the number checked against the limit equals the number written.
qint64 iBehoudenRijen(const std::vector<char>& overgeslagen, qint64 rijen) {
    qint64 n = 0;
    for (qint64 r = 0; r < rijen; ++r) n += !(size_t(r) < overgeslagen.size() && overgeslagen[size_t(r)]);
    return n;
}

QString sManueleRegel(const Dataset& ds, qint64 rij, int* verdubbeld) {
    QString regel;
    int quotes = 0;
    for (qint64 c = 2; c <= ds.colcount; ++c) {
        QString cel = sToonCel(ds.GetCell(rij, c), ds.GetType(c));
        if (cel.contains(u'"')) {
            cel.replace(QStringLiteral("\""), QStringLiteral("\"\""));
            ++quotes;
        }
        // Even an empty cell adds a pair of quotes, so regel is empty only before the first cell
        // and empty cells keep their position: a"b followed by an empty cell gives "a""b","".
        if (!regel.isEmpty()) regel += u',';
        regel += u'"' + cel + u'"';
    }
    if (verdubbeld) *verdubbeld = quotes;
    return regel;
}

qint64 SchrijfManueleRegels(const Dataset& ds, const std::vector<char>& overgeslagen) {
    sRegels.redim(kMaxRegels);
    const qint64 rijen = iRasterRijen(ds);
    qint64 aantal = 0;
    for (qint64 r = 0; r < rijen; ++r) {
        // The row count was taken before the loop, so the table must keep its rows while the host
        // has control here.
        if (r > 0 && r % 1000 == 0) host().yieldPoint();
        if (size_t(r) < overgeslagen.size() && overgeslagen[size_t(r)]) continue;
        int verdubbeld = 0;
        // aantal moves on for kept rows only, so the lines lie in sRegels without gaps: with row 1
        // skipped, row 3 lands at index 1. The log below names the grid row, 3, not that index.
        sRegels.set(aantal, sManueleRegel(ds, r + 1, &verdubbeld));
        ++aantal;
        if (verdubbeld > 0) {
            ErrorLog::bFoutGelogd = true;
            ErrorLog::AddError(Melding::sTekst(
                1006, {{u"[REGEL]", QString::number(r + 1)}, {u"[AANTAL]", QString::number(verdubbeld)}}));
        }
    }
    return aantal;
}

QString sTeVeelRegelsMelding(qint64 behouden) {
    return Melding::sTekst(409, {{u"[AANTAL]", QString::number(behouden)},
                                 {u"[MAX]", QString::number(kMaxManueleRegels)}});
}

}  // namespace Conversie
