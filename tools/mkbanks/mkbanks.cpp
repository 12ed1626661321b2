// mkbanks: writes docs/banks.md, the list of what the import recognises, from the program's own
// tables: the built-in bank definitions, the PayPal headers and the payment-provider headers.
//
//   mkbanks <banks.md>           writes the list
//   mkbanks --check <banks.md>   exit 0 when the file equals the list, 1 (with the first line that
//                                differs) when it does not
#include "bankdefs/StandaardBankdefinities.h"
#include "core/Conversie.h"
#include "import/Betaalproviders.h"
#include "import/ImportEngine.h"
#include "import/RegelLezer.h"

#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <map>
#include <vector>
#include <algorithm>

namespace {

using Conversie::importengine::RegelLezer;

// A text of a rule as a code span; a blank at either end is shown, and a bar does not end the cell.
QString code(QString t) {
    t.replace(u'|', QStringLiteral("\\|"));
    if (t.startsWith(u' ')) t.replace(0, 1, QStringLiteral("\u2423"));
    if (t.endsWith(u' ')) t.replace(t.size() - 1, 1, QStringLiteral("\u2423"));
    return u'`' + t + u'`';
}

QString cel(QString t) { return t.replace(u'|', QStringLiteral("\\|")).trimmed(); }

struct Rule {
    bool werkmap = false;  // carries the workbook mark E
    int velden = 0;        // fields of the first line (text), columns of the sheet (workbook)
    QStringList voorwaarden;
};

// The conditions of a rule, read as the recognition reads them (import/Herkenning.cpp and
// import/ImporteerExcel.cpp), all of them: the recognition stops at the first that fails.
Rule Lees(const QString& regel) {
    Rule r;
    if (regel.isEmpty()) return r;
    struct Voorwaarde {
        int kolom, rij;
        QString wat;  // empty: no place of its own
    };
    std::vector<std::pair<Voorwaarde, bool>> gelezen;
    RegelLezer lezer(regel);
    r.velden = lezer.getal() + 1;
    do {
        const int kolom = lezer.getal();
        const int rij = lezer.getal();
        if (lezer.voorbijEinde()) break;
        const QChar letter = lezer.teken();
        if (letter == u'R') break;  // holds at once; what follows is no condition
        lezer.zet(lezer.positie() + 1);
        QString wat;
        bool plaats = true;
        switch (letter.unicode()) {
        case u'C':
        case u'U': wat = QStringLiteral("contains ") + code(lezer.tekst()); break;
        case u'I': wat = QStringLiteral("is ") + code(lezer.tekst()); break;
        case u'O': {
            const QString a = lezer.tekst();
            const QString b = lezer.tekst();
            wat = QStringLiteral("is ") + code(a) + QStringLiteral(" or ") + code(b);
            break;
        }
        case u'B': wat = QStringLiteral("begins with ") + code(lezer.tekst()); break;
        case u'T': {
            const QString t = lezer.tekst();
            const QString n = lezer.tekst();
            wat = QStringLiteral("holds ") + code(t) + QStringLiteral(" %1 times").arg(n.toInt());
            break;
        }
        case u'X':
            wat = QStringLiteral("a line holds ") + code(lezer.tekst());
            plaats = false;
            break;
        case u'L': wat = QStringLiteral("has %1 characters").arg(lezer.getal()); break;
        case u'D': {
            static const char* const vormen[] = {"", "2024-01-31", "31-01-2024", "31/01/2024"};
            const int p = lezer.getal();
            wat = QStringLiteral("holds a date like ") + QString::fromLatin1(p >= 1 && p <= 3 ? vormen[p] : "(none)");
            break;
        }
        case u'K': lezer.getal(); break;
        case u'E': r.werkmap = true; break;
        default: break;
        }
        if (!wat.isEmpty()) gelezen.push_back({Voorwaarde{kolom, rij, wat}, plaats});
    } while (lezer.positie() < regel.size());
    // A workbook's places are rows and columns of the sheet.
    const QString lijn = r.werkmap ? QStringLiteral("row") : QStringLiteral("line");
    const QString veld = r.werkmap ? QStringLiteral("column") : QStringLiteral("field");
    for (const auto& [v, plaats] : gelezen) {
        if (!plaats) {
            r.voorwaarden << v.wat;
            continue;
        }
        const QString waar = (v.rij == 0 ? QString() : QStringLiteral("%1 %2 ").arg(lijn).arg(v.rij + 1)) +
                             QStringLiteral("%1 %2 ").arg(veld).arg(v.kolom + 1);
        r.voorwaarden << waar + v.wat;
    }
    return r;
}

QString Lijst() {
    using namespace Conversie;
    QString uit;
    const auto regel = [&uit](const QString& t = {}) { uit += t + u'\n'; };
    regel(QStringLiteral("# What Kastrel recognises"));
    regel();
    regel(QStringLiteral("This list is made by `tools/mkbanks` from the program's own tables, and a test keeps it "
                         "equal to them. Do not edit it: run `build/tools/mkbanks/mkbanks docs/banks.md`."));
    regel();
    regel(QStringLiteral("Kastrel knows a file by its first lines, a workbook by the cells of its first sheet. A bank "
                         "definition holds when the first line has its number of fields and every one of its "
                         "conditions holds. Fields count from 1, a condition without a line is on the first line, "
                         "and case does not count. The window \"Instellingen > Beheer herkencodes\" shows the same "
                         "definitions, and the ones you add or change."));
    regel();

    if (!VulStandaardStuurcodes()) return {};
    int aantal = 0;
    QString rijen;
    for (int rij = 1; rij <= int(std::min<qsizetype>(sStandaardHerkenning.ubound(), kMaxBankdefinities)); ++rij) {
        const QString herkenning = sStandaardHerkenning[rij];
        if (herkenning.isEmpty() && sStandaardBanknaam[rij].isEmpty()) continue;
        ++aantal;
        const Rule r = Lees(herkenning);
        rijen += QStringLiteral("| %1 | %2 | %3 | %4 | %5 |\n")
                     .arg(rij)
                     .arg(cel(sStandaardBanknaam[rij]))
                     .arg(r.werkmap ? QStringLiteral("workbook") : QStringLiteral("text"))
                     .arg(r.velden)
                     .arg(r.voorwaarden.isEmpty() ? QStringLiteral("(none)") : r.voorwaarden.join(QStringLiteral("; ")));
    }
    regel(QStringLiteral("## Bank definitions"));
    regel();
    regel(QStringLiteral("The %1 built-in definitions, by their row.").arg(aantal));
    regel();
    regel(QStringLiteral("| row | bank | file | fields | what it looks for |"));
    regel(QStringLiteral("|---:|---|---|---:|---|"));
    uit += rijen;
    regel();

    regel(QStringLiteral("## PayPal"));
    regel();
    regel(QStringLiteral("A PayPal activity export is known by a header that holds one of these texts, blanks and "
                         "double quotes left out. Where the text is marked ASCII, the header's other characters "
                         "(such as the umlauts) are left out too."));
    regel();
    static const std::map<QString, QString> talen{{QStringLiteral("NL"), QStringLiteral("Dutch")},
                                                   {QStringLiteral("EN"), QStringLiteral("English")},
                                                   {QStringLiteral("DE"), QStringLiteral("German")},
                                                   {QStringLiteral("FR"), QStringLiteral("French")},
                                                   {QStringLiteral("PL"), QStringLiteral("Polish")}};
    regel(QStringLiteral("| language | the header holds |"));
    regel(QStringLiteral("|---|---|"));
    for (const auto& kop : importengine::PaypalKoppen()) {
        const auto taal = talen.find(kop.sTaal);
        regel(QStringLiteral("| %1 | %2%3 |")
                  .arg(taal == talen.end() ? kop.sTaal : taal->second, code(kop.sTekst),
                       kop.bAscii ? QStringLiteral(" (ASCII)") : QString()));
    }
    regel();

    regel(QStringLiteral("## Payment providers"));
    regel();
    regel(QStringLiteral("A payment provider's report is known by a header that holds one of these texts, blanks and "
                         "double quotes left out and tried in this order. The report then names the bank as given "
                         "here."));
    regel();
    regel(QStringLiteral("| provider | bank name in the report | the header holds |"));
    regel(QStringLiteral("|---|---|---|"));
    std::vector<QString> volgorde;
    std::map<QString, QStringList> teksten;
    for (const auto& h : Betaalproviders::ProviderKoppen()) {
        if (!teksten.count(h.sTag)) volgorde.push_back(h.sTag);
        teksten[h.sTag] << code(h.sTekst);
    }
    for (const QString& tag : volgorde) {
        const auto indeling = Betaalproviders::KiesProvider(tag);
        regel(QStringLiteral("| %1 | %2 | %3 |")
                  .arg(tag, indeling ? cel(indeling->sBanknaam) : QString(), teksten[tag].join(QStringLiteral("; "))));
    }
    return uit;
}

}  // namespace

int main(int argc, char** argv) {
    const bool controle = argc == 3 && QByteArray(argv[1]) == "--check";
    if (argc != 2 && !controle) {
        std::fprintf(stderr, "usage: mkbanks [--check] <banks.md>\n");
        return 2;
    }
    const QString pad = QString::fromLocal8Bit(argv[argc - 1]);
    const QString lijst = Lijst();
    if (lijst.isEmpty()) {
        std::fprintf(stderr, "mkbanks: the built-in bank definitions cannot be read\n");
        return 2;
    }
    if (controle) {
        QFile f(pad);
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "mkbanks: %s cannot be read\n", qPrintable(pad));
            return 1;
        }
        const QStringList daar = QString::fromUtf8(f.readAll()).split(u'\n');
        const QStringList hier = lijst.split(u'\n');
        for (qsizetype i = 0; i < std::max(daar.size(), hier.size()); ++i) {
            if (daar.value(i) == hier.value(i) && i < daar.size() && i < hier.size()) continue;
            std::fprintf(stderr,
                         "mkbanks: %s differs from the program's tables at line %lld:\n  file:    %s\n"
                         "  program: %s\nRun mkbanks %s to write it anew.\n",
                         qPrintable(pad), static_cast<long long>(i + 1), qPrintable(daar.value(i)),
                         qPrintable(hier.value(i)), qPrintable(pad));
            return 1;
        }
        return 0;
    }
    QSaveFile f(pad);
    if (!f.open(QIODevice::WriteOnly) || f.write(lijst.toUtf8()) < 0 || !f.commit()) {
        std::fprintf(stderr, "mkbanks: %s cannot be written\n", qPrintable(pad));
        return 1;
    }
    return 0;
}
