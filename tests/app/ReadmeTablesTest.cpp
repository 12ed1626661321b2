// The README's tables of output types, exit codes and fuzz targets against the program's own lists,
// and the length of every paragraph and sentence of the README and docs/.
#include "app/Startup.h"
#include "ui/main/MenuTable.h"
#include "writers/OutputTypes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// A file that cannot be opened gives an empty list instead of a failure here; the tests notice it
// later, when their table or list of paragraphs comes out empty.
QStringList Regels(const QString& pad) {
    QFile f(pad);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(u'\n');
}

// The outer bars go first, so "| a | b |" gives exactly "a" and "b". Two bars with nothing between
// them still give an empty cell, which keeps the column counts the tests assert meaningful.
QStringList Cellen(const QString& regel) {
    QString r = regel.trimmed();
    if (r.startsWith(u'|')) r.remove(0, 1);
    if (r.endsWith(u'|')) r.chop(1);
    QStringList cellen;
    QString cel;
    // "\|" is a bar inside a cell.
    for (qsizetype i = 0; i < r.size(); ++i) {
        // The extra step skips the bar just added, which would otherwise also end the cell: "a \|
        // b | c" becomes "a | b" and "c". A backslash before anything else is copied as it stands.
        if (r[i] == u'\\' && i + 1 < r.size() && r[i + 1] == u'|') {
            cel += u'|';
            ++i;
        } else if (r[i] == u'|') {
            cellen << cel.trimmed();
            cel.clear();
        } else {
            cel += r[i];
        }
    }
    // The closing bar was chopped, so the last cell has no bar to end it and is added here. Even
    // an empty row thus yields one cell.
    cellen << cel.trimmed();
    return cellen;
}

// Needs a bar at both ends and nothing but blanks, colons, bars and dashes between them:
// "|---|:--:|" matches, "| 0 |" does not.
bool IsScheidingsrij(const QString& regel) {
    static const QRegularExpression re(QStringLiteral("^\\|[\\s:|-]+\\|$"));
    return re.match(regel.trimmed()).hasMatch();
}

// The rows of the table whose header row starts with `kop`, without header and separator.
std::vector<QStringList> Tabel(const QStringList& regels, const QString& kop) {
    std::vector<QStringList> rijen;
    qsizetype i = 0;
    while (i < regels.size() && !regels[i].startsWith(kop)) ++i;
    // Without the header the result is empty, the same as for a table without rows; the callers
    // assert that it is not.
    if (i == regels.size()) return rijen;
    // Starts one past the header and stops at the first line that does not begin with a bar, so a
    // later table in the same file is not taken in.
    for (i += 1; i < regels.size() && regels[i].startsWith(u'|'); ++i)
        if (!IsScheidingsrij(regels[i])) rijen.push_back(Cellen(regels[i]));
    return rijen;
}

// Takes its argument by value because remove() changes the string in place. The backticks go
// before the trim, so blanks just inside them disappear too.
QString ZonderCode(QString t) { return t.remove(u'`').trimmed(); }

const char* Schrijvernaam(Kastrel::Schrijver s) {
    switch (s) {
        case Kastrel::Schrijver::MT940: return "MT940";
        case Kastrel::Schrijver::CAMT053: return "CAMT.053";
        case Kastrel::Schrijver::CODA: return "CODA";
        case Kastrel::Schrijver::OFX: return "OFX";
    }
    return "";
}

const QString kReadme = QStringLiteral(KASTREL_README);

}  // namespace

// Works in two passes: the rows are first read into a map by number, then every number in a fixed
// range is looked up in the program, the menu and that map.
TEST(ReadmeTablesTest, OutputTypeTableNamesEveryTypeByItsMenuName) {
    const auto rijen = Tabel(Regels(kReadme), QStringLiteral("| `MT940SOORT` |"));
    ASSERT_FALSE(rijen.empty()) << "no table of output types in " << kReadme.toStdString();
    std::map<int, QStringList> readme;
    int vorige = 0;
    for (const QStringList& rij : rijen) {
        ASSERT_EQ(rij.size(), 3) << rij.join(u'|').toStdString();
        bool getal = false;
        const int soort = rij[0].toInt(&getal);
        ASSERT_TRUE(getal) << rij[0].toStdString();
        // Strictly greater, so a number given twice fails here; the map below would silently keep
        // only the last of the two rows. Starting from 0 also rules out zero and negative numbers.
        EXPECT_GT(soort, vorige) << "rows out of order or twice: " << soort;
        vorige = soort;
        readme[soort] = rij;
    }
    // Every number the program knows has a row with its menu name, and every row is such a number.
    int bekend = 0;
    // The range goes well past the known types, so that rows for unknown numbers are met as well.
    // A row numbered 1000 or higher escapes the loop but makes the final count differ.
    for (int soort = 0; soort < 1000; ++soort) {
        const Kastrel::Uitvoersoort* s = Kastrel::ZoekUitvoersoort(soort);
        const auto rij = readme.find(soort);
        if (!s) {
            EXPECT_EQ(rij, readme.end()) << "the README names type " << soort << ", unknown to the program";
            continue;
        }
        ++bekend;
        SCOPED_TRACE(soort);
        ASSERT_NE(rij, readme.end()) << "no row for type " << soort << " (" << s->naam << ")";
        const MenuTabel::Rij* menu = MenuTabel::ZoekUitvoersoort(soort);
        ASSERT_NE(menu, nullptr);
        // The name cell is compared as written, without removing backticks, and against both
        // lists, so the menu text and the name of the output type must agree with each other too.
        EXPECT_EQ(rij->second[1].toStdString(), menu->tekst);
        EXPECT_EQ(rij->second[1].toStdString(), s->naam);
        // For type 99 the description has to mention Moneybird somewhere; for the other types it
        // has to begin with the name of the writer that the program uses for them.
        if (soort == 99)
            EXPECT_TRUE(rij->second[2].contains(QStringLiteral("Moneybird"))) << rij->second[2].toStdString();
        else
            EXPECT_TRUE(rij->second[2].startsWith(QString::fromLatin1(Schrijvernaam(s->schrijver))))
                << rij->second[2].toStdString();
    }
    // Each known number was found in the map above, so equal counts mean that the README has no
    // further rows, including ones beyond the range of the loop.
    EXPECT_EQ(int(readme.size()), bekend);
}

TEST(ReadmeTablesTest, ExitCodeTableHoldsEveryCodeWithItsNames) {
    const auto rijen = Tabel(Regels(kReadme), QStringLiteral("| exit code |"));
    ASSERT_FALSE(rijen.empty()) << "no table of exit codes in " << kReadme.toStdString();
    std::map<int, std::set<std::string>> programma;
    // One code may have several names. Collecting them in a set makes their order in the program
    // and in the README irrelevant.
    for (const Kastrel::AfloopNaam& a : Kastrel::kAfloopNamen) programma[a.code].insert(a.naam);

    std::map<int, std::set<std::string>> readme;
    int verwacht = 0;
    for (const QStringList& rij : rijen) {
        ASSERT_EQ(rij.size(), 3) << rij.join(u'|').toStdString();
        bool getal = false;
        const int code = rij[0].toInt(&getal);
        ASSERT_TRUE(getal) << rij[0].toStdString();
        EXPECT_EQ(code, verwacht) << "the codes run from 0 up, one row each";
        // Continues from the code actually read, so one gap is reported once: with 0, 1, 3, 4 only
        // the row of 3 fails, not each row after it.
        verwacht = code + 1;
        EXPECT_FALSE(rij[1].isEmpty()) << code;
        // The third cell is a comma-separated list. An empty cell still yields one empty name,
        // which then shows up as a difference in the comparison of the maps.
        for (const QString& naam : rij[2].split(u',')) readme[code].insert(ZonderCode(naam).toStdString());
    }
    // Compares codes and names in both directions at once: a code or name that only one side has
    // makes the maps unequal.
    EXPECT_EQ(readme, programma);
    // The codes the program returns are 0 to 7.
    ASSERT_FALSE(programma.empty());
    // The map is sorted by code, so its first and last keys are the lowest and highest. Together
    // with the count they show that no code in between is missing.
    EXPECT_EQ(programma.begin()->first, Kastrel::kGelukt);
    EXPECT_EQ(programma.rbegin()->first, Kastrel::kNietGeplaatst);
    EXPECT_EQ(int(programma.size()), 8);
}

namespace {

struct Stuk {
    QString bestand;
    // Counted from 1, for use in messages; it stays 0 until the piece gets its first text.
    int regel;
    QString tekst;
};

// Splits at white space and counts only pieces with a letter or digit: "a - b" is two words, and
// "read/write" is one.
int Woorden(const QString& tekst) {
    static const QRegularExpression woord(QStringLiteral("[\\p{L}\\p{N}]"));
    int n = 0;
    for (const QString& t : tekst.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        if (t.contains(woord)) ++n;
    return n;
}

// The sentences of a paragraph: it ends at ".", "!" or "?" before a blank or the end, a closing
// bracket, quote or backtick between them included.
QStringList Zinnen(const QString& alinea) {
    // The blank or end after the mark is what makes it an end, so "3.14" and "README.md" stay
    // whole, while an abbreviation followed by a blank does split the sentence.
    static const QRegularExpression einde(QStringLiteral("[.!?][)\"'`*]*(\\s|$)"));
    QStringList zinnen;
    qsizetype begin = 0;
    for (auto it = einde.globalMatch(alinea); it.hasNext();) {
        const auto m = it.next();
        zinnen << alinea.mid(begin, m.capturedEnd() - begin);
        begin = m.capturedEnd();
    }
    // Text after the last end mark, or a paragraph without one, counts as a sentence, so leaving
    // out the full stop does not evade the limit.
    if (begin < alinea.size()) zinnen << alinea.mid(begin);
    return zinnen;
}

// The paragraphs of a Markdown file: blocks between blank lines, each list item and each table row
// its own, a table cell a sentence of its own. Headings and code are left out.
std::vector<Stuk> Alineas(const QString& pad) {
    // The blank after the marker is required: a line that begins with "-fsanitize" or "1.5"
    // continues the paragraph instead of starting an item.
    static const QRegularExpression lijstitem(QStringLiteral("^\\s*([-*]|\\d+\\.)\\s"));
    const QStringList regels = Regels(pad);
    const QString naam = QFileInfo(pad).fileName();
    std::vector<Stuk> stukken;
    Stuk huidig;
    // Ends the paragraph being gathered, if it has any text, and starts an empty one. It can be
    // called at every boundary, also several times in a row, without adding empty pieces.
    auto sluit = [&] {
        if (!huidig.tekst.trimmed().isEmpty()) stukken.push_back(huidig);
        huidig = Stuk{naam, 0, {}};
    };
    bool hek = false;
    bool vorigeLeegOfCode = true;
    for (int i = 0; i < regels.size(); ++i) {
        const QString& r = regels[i];
        if (r.trimmed().startsWith(QStringLiteral("```"))) {
            sluit();
            hek = !hek;
            continue;
        }
        if (hek) continue;
        // Four blanks mean code only after a blank line, after other code or at the start of the
        // file; elsewhere the line continues a paragraph or list item. The flag is left untouched
        // here, so the following lines of the block are recognised too.
        if (r.startsWith(QStringLiteral("    ")) && vorigeLeegOfCode) {
            sluit();
            continue;
        }
        vorigeLeegOfCode = r.trimmed().isEmpty();
        if (r.trimmed().isEmpty() || r.startsWith(u'#')) {
            sluit();
            continue;
        }
        if (r.startsWith(u'|')) {
            sluit();
            if (IsScheidingsrij(r)) continue;
            QString rij;
            // The added full stop and blank let Zinnen split the row at its cells. The row as a
            // whole still counts as one paragraph for the word limit.
            for (const QString& cel : Cellen(r)) rij += cel + QStringLiteral(". ");
            stukken.push_back(Stuk{naam, i + 1, rij});
            continue;
        }
        if (lijstitem.match(r).hasMatch()) sluit();
        // Recorded only while the piece is empty, so a paragraph of several lines is reported at
        // its first.
        if (huidig.tekst.isEmpty()) huidig.regel = i + 1;
        // Lines are joined with a blank, so a sentence that runs over a line break is measured as
        // one and the words at the break stay apart.
        huidig.tekst += r.trimmed() + u' ';
    }
    // A last paragraph without a blank line after it is still open at this point and would be
    // lost.
    sluit();
    return stukken;
}

}  // namespace

TEST(ReadmeTablesTest, NoParagraphOver120WordsNorSentenceOver60) {
    QStringList bestanden{kReadme};
    const QDir docs(QStringLiteral(KASTREL_DOCS));
    for (const QString& f : docs.entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name))
        bestanden << docs.filePath(f);
    // A wrong or missing docs folder gives an empty listing, and the limits would then be tested
    // on the README alone.
    ASSERT_GE(bestanden.size(), 5) << "the README and the four files of docs/";

    int langsteAlinea = 0, langsteZin = 0;
    QString waarAlinea, waarZin;
    for (const QString& pad : bestanden) {
        const std::vector<Stuk> stukken = Alineas(pad);
        EXPECT_FALSE(stukken.empty()) << pad.toStdString();
        for (const Stuk& s : stukken) {
            const QString waar = s.bestand + u':' + QString::number(s.regel);
            const int woorden = Woorden(s.tekst);
            EXPECT_LE(woorden, 120) << waar.toStdString() << ": a paragraph of " << woorden << " words";
            if (woorden > langsteAlinea) langsteAlinea = woorden, waarAlinea = waar;
            for (const QString& zin : Zinnen(s.tekst)) {
                const int n = Woorden(zin);
                EXPECT_LE(n, 60) << waar.toStdString() << ": a sentence of " << n << " words: "
                                 << zin.toStdString();
                if (n > langsteZin) langsteZin = n, waarZin = waar;
            }
        }
    }
    // Goes into the XML or JSON report of the test run, so the distance to the limits can be seen
    // while the test passes.
    RecordProperty("longest_paragraph", langsteAlinea);
    RecordProperty("longest_sentence", langsteZin);
    std::printf("longest paragraph: %d words (%s); longest sentence: %d words (%s)\n", langsteAlinea,
                qPrintable(waarAlinea), langsteZin, qPrintable(waarZin));
}

namespace {

// The anchors of a Markdown file's headings, as the renderer makes them.
std::set<QString> Ankers(const QString& pad) {
    static const QRegularExpression vreemd(QStringLiteral("[^\\p{L}\\p{N} _-]"));
    std::set<QString> ankers;
    for (const QString& r : Regels(pad)) {
        if (!r.startsWith(u'#')) continue;
        QString kop = r;
        while (kop.startsWith(u'#')) kop.remove(0, 1);
        // Blanks become hyphens one by one after the other signs are removed: "## Read & write"
        // gives "read--write", with two hyphens where the "&" stood.
        ankers.insert(kop.trimmed().toLower().remove(vreemd).replace(u' ', u'-'));
    }
    return ankers;
}

}  // namespace

TEST(ReadmeTablesTest, EveryDocsFileIsLinkedFromTheReadmeAndEveryLinkLeadsToAFile) {
    const QStringList regels = Regels(kReadme);
    const QString readme = regels.join(u'\n');
    const QDir docs(QStringLiteral(KASTREL_DOCS));
    const QStringList bestanden = docs.entryList({QStringLiteral("*.md")}, QDir::Files);
    ASSERT_FALSE(bestanden.isEmpty());
    for (const QString& f : bestanden)
        EXPECT_TRUE(readme.contains(QStringLiteral("](docs/") + f)) << f.toStdString() << " is not linked";

    // A link to a file of the tree, or to a heading of this file or another.
    static const QRegularExpression link(QStringLiteral("\\]\\(([^)#:]*)(#([^)]*))?\\)"));
    QStringList alle{kReadme};
    for (const QString& f : bestanden) alle << docs.filePath(f);
    int gezien = 0;
    for (const QString& pad : alle) {
        const QString tekst = Regels(pad).join(u'\n');
        const QString naam = QFileInfo(pad).fileName();
        // The pattern allows no colon in the path, so web addresses are passed over. For
        // "](x.md#kop)" group 1 is "x.md" and group 3 is "kop".
        for (auto it = link.globalMatch(tekst); it.hasNext();) {
            const auto m = it.next();
            // A link with only a heading points into its own file. Other paths are resolved from
            // the folder of the file that holds the link, not from the root of the tree.
            const QString doel = m.captured(1).isEmpty() ? pad : QFileInfo(pad).dir().filePath(m.captured(1));
            ++gezien;
            ASSERT_TRUE(QFileInfo::exists(doel)) << naam.toStdString() << " links to " << doel.toStdString();
            if (m.hasCaptured(3)) {
                EXPECT_TRUE(Ankers(doel).count(m.captured(3)))
                    << naam.toStdString() << " links to #" << m.captured(3).toStdString() << " of "
                    << QFileInfo(doel).fileName().toStdString() << ", which has no such heading";
            }
        }
    }
    // Guards the loop itself: if the pattern stopped matching, no link would be checked and the
    // test would pass for nothing.
    EXPECT_GT(gezien, 10);
}

namespace {

// The text of a CMakeLists.txt once for every item of its foreach, the loop variable and its
// lower-case copy (string(TOLOWER ...)) filled in; the text itself when it has no loop.
QString Uitgeschreven(const QString& tekst) {
    static const QRegularExpression lus(QStringLiteral("foreach\\((\\w+)\\s+([^)]*)\\)"));
    static const QRegularExpression klein(QStringLiteral("string\\(TOLOWER \\$\\{(\\w+)\\} (\\w+)\\)"));
    const auto m = lus.match(tekst);
    if (!m.hasMatch()) return tekst;
    QString uit;
    for (const QString& item : m.captured(2).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        QString t = tekst;
        t.replace(QStringLiteral("${%1}").arg(m.captured(1)), item);
        // Searches the original text, not the copy: in the copy the loop variable has already been
        // replaced by the item, so the TOLOWER line no longer matches.
        for (auto it = klein.globalMatch(tekst); it.hasNext();) {
            const auto k = it.next();
            if (k.captured(1) == m.captured(1)) t.replace(QStringLiteral("${%1}").arg(k.captured(2)), item.toLower());
        }
        // The whole file is repeated for each item, not just the loop body. Targets outside the
        // loop therefore appear several times, which the caller's maps reduce to one entry.
        uit += t + u'\n';
    }
    return uit;
}

}  // namespace

// The Fuzzing section names every libFuzzer target of the CMakeLists.txt files under tests/, where
// the build puts it, and a corpus that its CMakeLists.txt replays and that holds inputs.
TEST(ReadmeTablesTest, FuzzingNamesEveryFuzzTargetWithItsProgramAndCorpus) {
    const QDir bron = QFileInfo(kReadme).absoluteDir();
    const auto rijen = Tabel(Regels(kReadme), QStringLiteral("| target |"));
    ASSERT_FALSE(rijen.empty()) << "no table of fuzz targets in " << kReadme.toStdString();

    // Matches the link options once the loop variables are filled in, so the captured name is the
    // real target. White space may include line breaks, so the call can be spread over lines.
    static const QRegularExpression doel(
        QStringLiteral("target_link_options\\(\\s*(\\S+)\\s+PRIVATE\\s+-fsanitize=fuzzer\\s*\\)"));
    std::map<QString, QString> programmas;  // target -> folder of its CMakeLists.txt, from the source
    std::map<QString, QString> teksten;     // target -> that file, written out
    QDirIterator it(bron.filePath(QStringLiteral("tests")), {QStringLiteral("CMakeLists.txt")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pad = it.next();
        QFile f(pad);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << pad.toStdString();
        const QString tekst = Uitgeschreven(QString::fromUtf8(f.readAll()));
        for (auto m = doel.globalMatch(tekst); m.hasNext();) {
            const QString naam = m.next().captured(1);
            programmas[naam] = bron.relativeFilePath(QFileInfo(pad).absolutePath());
            teksten[naam] = tekst;
        }
    }
    // The rows are judged against this scan, so a scan that finds next to nothing has to stop the
    // test first.
    ASSERT_GE(programmas.size(), 6u) << "the scan found too few fuzz targets";

    std::set<QString> genoemd;
    for (const QStringList& rij : rijen) {
        ASSERT_EQ(rij.size(), 4) << rij.join(u'|').toStdString();
        const QString naam = ZonderCode(rij[0]);
        SCOPED_TRACE(naam.toStdString());
        EXPECT_TRUE(genoemd.insert(naam).second) << "named twice";
        const auto p = programmas.find(naam);
        ASSERT_NE(p, programmas.end()) << "no such fuzz target in the CMakeLists.txt files under tests/";
        // The build folder mirrors the source tree: a target "t" whose CMakeLists.txt is in
        // tests/x must be listed as build-fuzz/tests/x/t.
        EXPECT_EQ(ZonderCode(rij[2]), QStringLiteral("build-fuzz/%1/%2").arg(p->second, naam));
        const QString corpus = ZonderCode(rij[3]);
        const QDir map(bron.filePath(corpus));
        EXPECT_TRUE(map.exists() && !map.isEmpty()) << corpus.toStdString() << " holds no inputs";
        // The README gives the corpus from the root, the CMakeLists.txt from its own folder, so
        // the path is converted first: tests/x/corpus is looked up as "corpus" in the file of
        // tests/x.
        EXPECT_TRUE(teksten[naam].contains(QDir(bron.filePath(p->second)).relativeFilePath(bron.filePath(corpus))))
            << "the CMakeLists.txt of the target does not replay " << corpus.toStdString();
    }
    // The other direction: the loop above proves that each row has a target, this one that each
    // target found has a row.
    for (const auto& [naam, map] : programmas)
        EXPECT_TRUE(genoemd.count(naam)) << naam.toStdString() << " (" << map.toStdString()
                                         << ") is missing from the Fuzzing section";
}
