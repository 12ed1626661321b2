// Workbooks whose XML is not whole or not valid, converted by the real program in a process of its
// own: each is refused with the part named (exit 3, no statement), never read in part and never
// ended by a signal; and a large export of inline texts converts whole.
#include "import/Workbook.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Text `nummer` of the language table: column 1 Dutch, 2 English.
QString tabelTekst(int nummer, int taal) {
    static const QHash<int, QStringList> tabel = [] {
        QHash<int, QStringList> uit;
        QFile f(QStringLiteral(KASTREL_LANGUAGE_TABLE));
        if (!f.open(QIODevice::ReadOnly)) return uit;
        for (const QByteArray& regel : f.readAll().split('\n')) {
            const QStringList velden = QString::fromUtf8(regel).remove(u'\r').split(u'\t');
            if (velden.size() == 5) uit.insert(velden[0].toInt(), velden);
        }
        return uit;
    }();
    return tabel.value(nummer).value(taal);
}

using Waarden = QList<std::pair<QString, QString>>;

QString vulIn(QString tekst, const Waarden& waarden) {
    for (const auto& [naam, waarde] : waarden) tekst.replace(naam, waarde);
    return tekst;
}

// The two halves of the batch message for part `deel` that is no valid XML, with reason `reden`
// (one of the reader's own texts, or 0 for what the parser library says) and its values.
QStringList geenXml(const QString& deel, int reden, const Waarden& waarden = {}) {
    QStringList halves;
    for (int taal : {1, 2}) {
        const QString fout = reden ? vulIn(tabelTekst(reden, taal), waarden) : QString();
        halves << vulIn(tabelTekst(481, taal), {{QStringLiteral("[DEEL]"), deel}, {QStringLiteral("[FOUT]"), fout}});
    }
    return halves;
}

struct Afloop {
    int exitCode = -1;  // -1: ended by a signal or not at all
    QString fout;
    QByteArray afschrift;  // the statement written, if any
    bool geschreven = false;
};

const QString kBlad = QStringLiteral("xl/worksheets/sheet1.xml");

}  // namespace

class WorkbookXmlTest : public ::testing::Test {
protected:
    // Writes an Argenta export of `rijen` rows through the test generator; its parts' unpacked
    // sizes by name.
    QHash<QString, qint64> maak(const QString& pad, int rijen, const char* opslag, const QStringList& meer = {}) {
        QProcess p;
        p.start(QStringLiteral(KASTREL_PYTHON), QStringList{QStringLiteral(KASTREL_WORKBOOKS_SCRIPT),
                                                             QStringLiteral("statement"), pad, QString::number(rijen),
                                                             QString::fromLatin1(opslag)} + meer);
        QHash<QString, qint64> groottes;
        if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            ADD_FAILURE() << "generator: " << p.readAllStandardError().toStdString();
            return groottes;
        }
        for (const QString& regel : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
            const qsizetype spatie = regel.lastIndexOf(u' ');
            groottes.insert(regel.left(spatie), regel.mid(spatie + 1).toLongLong());
        }
        return groottes;
    }

    // Converts `bron` to an MT940 statement in a settings folder of its own.
    Afloop converteer(const QString& bron, int wachttijd = 120000) {
        const QString naam = QStringLiteral("run%1").arg(++runs);
        const QString run = dir.path(naam), doel = dir.path(naam + QStringLiteral(".sta"));
        EXPECT_TRUE(QDir().mkpath(run + QStringLiteral("/rt")));
        QFile::setPermissions(run + QStringLiteral("/rt"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KASTREL_SETTINGS_DIR"), run + QStringLiteral("/instellingen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), run + QStringLiteral("/rt"));
        env.insert(QStringLiteral("HOME"), run);
        env.remove(QStringLiteral("KASTREL_RESOURCES_DIR"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(KASTREL_EXE),
                {QStringLiteral("-e"), QStringLiteral("sourcefile=%1,targetfile=%2").arg(bron, doel)});
        Afloop a;
        if (!p.waitForFinished(wachttijd)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "kastrel did not finish within " << wachttijd << " ms";
            return a;
        }
        a.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        a.fout = QString::fromUtf8(p.readAllStandardError());
        QFile f(doel);
        a.geschreven = f.open(QIODevice::ReadOnly);
        if (a.geschreven) a.afschrift = f.readAll();
        return a;
    }

    // The run refused the workbook with both halves of `halves`, and wrote nothing.
    static void geweigerd(const Afloop& a, const QStringList& halves) {
        EXPECT_EQ(a.exitCode, 3) << a.fout.left(2000).toStdString();
        for (const QString& half : halves) EXPECT_TRUE(a.fout.contains(half)) << half.toStdString() << "\n" << a.fout.left(2000).toStdString();
        EXPECT_FALSE(a.geschreven);
    }

    TempDir dir;
    int runs = 0;
};

// A character reference that stands for no character XML allows, in every part the reader reads
// and in text and attribute values, stored and deflated.
TEST_F(WorkbookXmlTest, AReferenceToNoCharacterIsRefusedInEveryPart) {
    struct Plaats {
        const char* plaats;
        QString deel;
    };
    const Plaats plaatsen[] = {
        {"text", kBlad},
        {"attribute", kBlad},
        {"shared", QStringLiteral("xl/sharedStrings.xml")},
        {"styles", QStringLiteral("xl/styles.xml")},
        {"workbook", QStringLiteral("xl/workbook.xml")},
        {"rels", QStringLiteral("_rels/.rels")},
        {"types", QStringLiteral("[Content_Types].xml")},
    };
    const QString teken = QStringLiteral("&#x110000;");
    for (const Plaats& p : plaatsen) {
        for (const char* opslag : {"stored", "deflated"}) {
            SCOPED_TRACE(std::string(p.plaats) + ", " + opslag);
            const QString bron = dir.path(QStringLiteral("%1-%2.xlsx").arg(QLatin1StringView(p.plaats), QLatin1StringView(opslag)));
            maak(bron, 50, opslag, {QString::fromLatin1(p.plaats), teken});
            geweigerd(converteer(bron), geenXml(p.deel, 1220, {{QStringLiteral("[TEKEN]"), teken}}));
        }
    }
}

// Every kind of reference XML does not allow, named as written; the same characters written
// within what XML allows are read.
TEST_F(WorkbookXmlTest, EveryReferenceXmlDoesNotAllowIsRefused) {
    struct Geval {
        const char* geschreven;
        const char* genoemd;  // as the message names it
    };
    const Geval gevallen[] = {
        {"&#x110000;", "&#x110000;"},  {"&#1114112;", "&#1114112;"},      {"&#x7FFFFFFF;", "&#x7FFFFFFF;"},
        {"&#4294967361;", "&#4294967361;"},  // 2^32 + 65: no "A" by wrapping around
        {"&#-1;", "&#-1;"},            {"&#0;", "&#0;"},                  {"&#x0000;", "&#x0000;"},
        {"&#xD800;", "&#xD800;"},      {"&#xDFFF;", "&#xDFFF;"},          {"&#1;", "&#1;"},
        {"&#x1F;", "&#x1F;"},          {"&#xFFFE;", "&#xFFFE;"},          {"&#65535;", "&#65535;"},
        {"&#x;", "&#x;"},              {"&#;", "&#;"},                    {"&#X41;", "&#X41;"},
        {"&#xG1;", "&#xG1;"},          {"&#6 5;", "&#6"},                 {"&#65", "&#65"},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.geschreven);
        const QString bron = dir.path(QStringLiteral("teken.xlsx"));
        maak(bron, 50, "deflated", {QStringLiteral("text"), QString::fromUtf8(g.geschreven)});
        geweigerd(converteer(bron), geenXml(kBlad, 1220, {{QStringLiteral("[TEKEN]"), QString::fromUtf8(g.genoemd)}}));
    }

    // The bounds of what XML allows, and leading zeros, are characters.
    const QString toegestaan = QStringLiteral("&#9;&#xD7FF;&#xE000;&#xFFFD;&#x10000;&#x10FFFF;&#0000065;&#x0042;");
    const QString bron = dir.path(QStringLiteral("toegestaan.xlsx"));
    maak(bron, 50, "deflated", {QStringLiteral("text"), toegestaan, QStringLiteral("attribute"), toegestaan});
    const Conversie::workbook::LoadResult r = Conversie::workbook::load(bron, Conversie::workbook::Kind::Xlsx);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const char32_t tekens[] = {U'\t', U'\uD7FF', U'\uE000', U'\uFFFD', U'\U00010000', U'\U0010FFFF', U'A', U'B'};
    EXPECT_EQ(r.sheet.field(1, 4), QStringLiteral("Overschrijving") + QString::fromUcs4(tekens, std::size(tekens)));
    const Afloop a = converteer(bron);
    EXPECT_EQ(a.exitCode, 0) << a.fout.left(2000).toStdString();
    EXPECT_EQ(a.afschrift.count(":61:"), 50);
}

// A sheet part that ends inside its XML, or whose end tag closes another element, is refused; no
// row of it is booked.
TEST_F(WorkbookXmlTest, ASheetCutShortOrMisnestedIsRefused) {
    const QString rij31 = QStringLiteral("Factuur 28</t></is></c></row>");  // the end of row 30, the 29th data row
    struct Geval {
        const char* naam;
        QStringList bewerking;
        int reden;
        Waarden waarden;
    };
    const auto element = [](const char* n) { return Waarden{{QStringLiteral("[ELEMENT]"), QString::fromLatin1(n)}}; };
    const Geval gevallen[] = {
        {"after a row", {"cut", "sheet", rij31}, 1221, element("sheetData")},
        {"between two cells", {"cut", "sheet", rij31 + QStringLiteral(R"(<row r="31"><c r="A31" t="inlineStr"><is><t>BE68 5390 0754 7034</t></is></c>)")},
         1221, element("row")},
        {"inside a value", {"cut", "sheet", QStringLiteral(R"(<c r="F31"><v>-1)")}, 1221, element("v")},
        {"inside a text", {"cut", "sheet", QStringLiteral(R"(<c r="K31" t="inlineStr"><is><t>Fact)")}, 1221, element("t")},
        {"after the rows", {"cut", "sheet", QStringLiteral("</sheetData>")}, 1221, element("worksheet")},
        {"a row closed as another", {"swap", "sheet", rij31, QStringLiteral("Factuur 28</t></is></c></rij>")}, 1222,
         {{QStringLiteral("[EINDE]"), QStringLiteral("rij")}, {QStringLiteral("[ELEMENT]"), QStringLiteral("row")}}},
        {"a cell closed as its row", {"swap", "sheet", QStringLiteral(R"(<v>45306</v></c>)"), QStringLiteral(R"(<v>45306</v></row>)")},
         1222, {{QStringLiteral("[EINDE]"), QStringLiteral("row")}, {QStringLiteral("[ELEMENT]"), QStringLiteral("c")}}},
        // The parser itself stops at the end of a part inside a tag.
        {"inside a start tag", {"cut", "sheet", QStringLiteral(R"(<c r="F31")")}, 0, {}},
        {"inside an end tag", {"cut", "sheet", QStringLiteral("Factuur 28</t></is></c></ro")}, 0, {}},
    };
    for (const Geval& g : gevallen) {
        for (const char* opslag : {"stored", "deflated"}) {
            SCOPED_TRACE(std::string(g.naam) + ", " + opslag);
            const QString bron = dir.path(QStringLiteral("afgebroken.xlsx"));
            maak(bron, 50, opslag, g.bewerking);
            geweigerd(converteer(bron), geenXml(kBlad, g.reden, g.waarden));
        }
    }

    // A part that holds no element at all.
    const QString bron = dir.path(QStringLiteral("leeg.xlsx"));
    maak(bron, 50, "deflated", {QStringLiteral("cut"), QStringLiteral("types"), QStringLiteral("?>")});
    geweigerd(converteer(bron), geenXml(QStringLiteral("[Content_Types].xml"), 1224));
}

// Elements nest as deep as kMaxXmlDepth: a cell of the sheet (the fourth level) may hold elements
// the reader does not know down to that level, and not one deeper.
TEST_F(WorkbookXmlTest, ElementsNestUpToTheirCap) {
    const int binnen = int(Conversie::workbook::kMaxXmlDepth) - 4;
    for (const int diepte : {binnen, binnen + 1}) {
        SCOPED_TRACE(diepte);
        const QString bron = dir.path(QStringLiteral("diep.xlsx"));
        const QString v = QStringLiteral("<v>45306</v>");
        maak(bron, 50, "deflated",
             {QStringLiteral("swap"), QStringLiteral("sheet"), v, v + QStringLiteral("<x>").repeated(diepte) + QStringLiteral("</x>").repeated(diepte)});
        const Afloop a = converteer(bron);
        if (diepte == binnen) {
            EXPECT_EQ(a.exitCode, 0) << a.fout.left(2000).toStdString();
            EXPECT_EQ(a.afschrift.count(":61:"), 50);
        } else {
            geweigerd(a, geenXml(kBlad, 1223, {{QStringLiteral("[AANTAL]"), QString::number(Conversie::workbook::kMaxXmlDepth)}}));
        }
    }
}

// An export of 100,000 rows of inline texts, messages of some 490 characters, whose sheet part
// unpacks to more than 96 MiB, converts whole: every row is booked and the closing balance is the
// sum of them all.
TEST_F(WorkbookXmlTest, AHundredThousandRowsOfInlineTextsConvertWhole) {
    constexpr int kRijen = 100000;
    const QString bron = dir.path(QStringLiteral("groot.xlsx"));
    const QHash<QString, qint64> groottes = maak(bron, kRijen, "deflated", {QStringLiteral("longer"), QStringLiteral("480")});
    ASSERT_GT(groottes.value(kBlad), qint64(96) << 20);
    ASSERT_LT(groottes.value(kBlad), qint64(Conversie::workbook::kMaxXlsxPartBytes));
    std::int64_t som = 0;
    for (std::int64_t i = 0; i < kRijen; ++i) som += (i % 3 == 0 ? 1 : -1) * (1 + (i * 37) % 99999);

    // The sanitizer build reads it some ten times slower.
    const Afloop a = converteer(bron, 900000);
    ASSERT_EQ(a.exitCode, 0) << a.fout.left(2000).toStdString();
    EXPECT_EQ(a.afschrift.count(":61:"), kRijen);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral(R"(:62F:([CD])\d{6}EUR(\d+),(\d\d))")).match(QString::fromLatin1(a.afschrift));
    ASSERT_TRUE(m.hasMatch());
    const std::int64_t eind = (m.captured(1) == u"D" ? -1 : 1) * (m.captured(2).toLongLong() * 100 + m.captured(3).toLongLong());
    EXPECT_EQ(eind, som);
}

// Whatever follows a sheet part's root element, a second root, a second sheetData, text or a stray
// end tag, refuses the workbook: the parser stops at the root's end, so its rows would be lost.
// Blanks, a comment and a processing instruction after the root are XML, and every row is read.
TEST_F(WorkbookXmlTest, ContentAfterTheRootElementIsRefused) {
    const QString einde = QStringLiteral("</sheetData></worksheet>");
    const QString rij12 = QStringLiteral(R"(<row r="12"><c r="A12" t="inlineStr"><is><t>BE68 5390 0754 7034</t></is></c>)");
    const QString wortel = QStringLiteral(R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)");
    struct Geval {
        const char* naam;
        QString van, naar;  // the first `van` of the sheet part becomes `naar`
        QString genoemd;    // what follows the root, as the message names it
    };
    const Geval gevallen[] = {
        {"a second worksheet", QStringLiteral(R"(<row r="12">)"), einde + wortel + QStringLiteral(R"(<row r="12">)"),
         wortel.left(64) + QStringLiteral("...")},
        {"a second sheetData", QStringLiteral(R"(<row r="12">)"), einde + QStringLiteral(R"(<sheetData><row r="12">)"),
         (QStringLiteral("<sheetData>") + rij12).left(64) + QStringLiteral("...")},
        {"text", einde, einde + QStringLiteral("x"), QStringLiteral("x")},
        {"an end tag", einde, einde + QStringLiteral("</worksheet>"), QStringLiteral("</worksheet>")},
        {"a cut comment", einde, einde + QStringLiteral("<!-- einde"), QStringLiteral("<!-- einde")},
        {"an XML declaration", einde, einde + QStringLiteral(R"(<?xml version="1.0"?>)"),
         QStringLiteral(R"(<?xml version="1.0"?>)")},
    };
    for (const Geval& g : gevallen) {
        for (const char* opslag : {"stored", "deflated"}) {
            SCOPED_TRACE(std::string(g.naam) + ", " + opslag);
            const QString bron = dir.path(QStringLiteral("na-wortel.xlsx"));
            maak(bron, 50, opslag, {QStringLiteral("swap"), QStringLiteral("sheet"), g.van, g.naar});
            geweigerd(converteer(bron), geenXml(kBlad, 1322, {{QStringLiteral("[TEKST]"), g.genoemd}}));
        }
    }

    const QString bron = dir.path(QStringLiteral("commentaar.xlsx"));
    maak(bron, 50, "deflated",
         {QStringLiteral("swap"), QStringLiteral("sheet"), einde,
          einde + QStringLiteral("\r\n<!-- einde - van het blad -->\n\t<?kastrel rijen=\"50\"?> \n")});
    const Afloop a = converteer(bron);
    EXPECT_EQ(a.exitCode, 0) << a.fout.left(2000).toStdString();
    EXPECT_EQ(a.afschrift.count(":61:"), 50);
}

// A reference to an entity XML does not define, in a text, an attribute or the shared texts, is
// refused with the reference named, never read as the text of its name; XML's five entities are
// read as their characters.
TEST_F(WorkbookXmlTest, AnUndefinedEntityIsRefused) {
    struct Geval {
        const char* plaats;
        const char* geschreven;
        const char* genoemd;
        QString deel;
    };
    const QString gedeeld = QStringLiteral("xl/sharedStrings.xml");
    const Geval gevallen[] = {
        {"text", "&foo;", "&foo;", kBlad},
        {"attribute", "&foo;", "&foo;", kBlad},
        {"shared", "&nbsp;", "&nbsp;", gedeeld},
        {"text", "&AMP;", "&AMP;", kBlad},
        {"text", "&amp", "&amp", kBlad},    // no ";"
        {"text", "AT&T", "&T", kBlad},      // no reference at all
        {"text", "& co", "&", kBlad},
        {"styles", "&euro;", "&euro;", QStringLiteral("xl/styles.xml")},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(std::string(g.plaats) + " " + g.geschreven);
        const QString bron = dir.path(QStringLiteral("entiteit.xlsx"));
        maak(bron, 50, "deflated", {QString::fromLatin1(g.plaats), QString::fromUtf8(g.geschreven)});
        geweigerd(converteer(bron), geenXml(g.deel, 1320, {{QStringLiteral("[VERWIJZING]"), QString::fromUtf8(g.genoemd)}}));
    }

    const QString bron = dir.path(QStringLiteral("vijf.xlsx"));
    maak(bron, 50, "deflated", {QStringLiteral("text"), QStringLiteral("&amp;&lt;&gt;&quot;&apos;")});
    const Conversie::workbook::LoadResult r = Conversie::workbook::load(bron, Conversie::workbook::Kind::Xlsx);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.sheet.field(1, 4), QStringLiteral("Overschrijving&<>\"'"));
}

// A byte that is no UTF-8 in a part's text, an attribute or the shared texts is refused with the
// part and the byte named (counted from 1), never read as a replacement character; characters of
// two, three and four bytes are read.
TEST_F(WorkbookXmlTest, MalformedUtf8IsRefused) {
    struct Geval {
        const char* plaats;
        const char* bytes;  // "\xHH" for the byte HH, as the generator reads it
        QString deel;
    };
    const QString gedeeld = QStringLiteral("xl/sharedStrings.xml");
    const Geval gevallen[] = {
        {"text", R"(\x80)", kBlad},                  // a continuation byte alone
        {"text", R"(\xC3)", kBlad},                  // cut short by the markup after it
        {"text", R"(\xE2\x82x)", kBlad},             // cut short by an ASCII character
        {"text", R"(\xC0\xAF)", kBlad},              // "/" in two bytes
        {"text", R"(\xE0\x80\xAF)", kBlad},          // and in three
        {"text", R"(\xED\xA0\x80)", kBlad},          // a surrogate
        {"text", R"(\xF4\x90\x80\x80)", kBlad},      // beyond U+10FFFF
        {"text", R"(\xFF)", kBlad},
        {"attribute", R"(\xE9)", kBlad},             // Latin-1
        {"shared", R"(\xA0)", gedeeld},
        {"workbook", R"(\xF0\x9F\x98)", QStringLiteral("xl/workbook.xml")},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(std::string(g.plaats) + " " + g.bytes);
        const QString bron = dir.path(QStringLiteral("utf8.xlsx"));
        const QHash<QString, qint64> maakt = maak(bron, 50, "deflated", {QString::fromLatin1(g.plaats), QString::fromLatin1(g.bytes)});
        ASSERT_TRUE(maakt.contains(QStringLiteral("@") + QLatin1StringView(g.plaats)));
        const QString byte = QString::number(maakt.value(QStringLiteral("@") + QLatin1StringView(g.plaats)) + 1);
        geweigerd(converteer(bron), geenXml(g.deel, 1321, {{QStringLiteral("[POSITIE]"), byte}}));
    }

    const QString bron = dir.path(QStringLiteral("goed.xlsx"));
    maak(bron, 50, "deflated", {QStringLiteral("text"), QStringLiteral(R"( \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBD)")});
    const Conversie::workbook::LoadResult r = Conversie::workbook::load(bron, Conversie::workbook::Kind::Xlsx);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.sheet.field(1, 4), QStringLiteral("Overschrijving ") + QString::fromUtf8("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBD"));
}
