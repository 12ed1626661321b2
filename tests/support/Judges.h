#pragma once

// The independent checkers of the written files, one call each. They are programs of others, run
// through the small wrappers in tests/judges/; the build tells where those are and which node and
// python run them (cmake/Judges.cmake: kastrel_judges(<target>)). A checker that cannot run is a
// test failure, never a skip.

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace judges {

struct Run {
    int exitCode = -1;  // -1: did not start, crashed or timed out
    QString stdOut;
    QString stdErr;
};

inline bool configured(const QString& program, const char* what) {
    if (program.isEmpty() || program.endsWith(QStringLiteral("NOTFOUND"))) {
        ADD_FAILURE() << what << " is missing: run tools/install-deps.sh and configure again";
        return false;
    }
    return true;
}

inline Run run(const QString& program, const QStringList& args, const QProcessEnvironment& env = {}) {
    Run r;
    QProcess p;
    if (!env.isEmpty()) p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(program, args);
    if (!p.waitForStarted(10000)) {
        ADD_FAILURE() << "cannot start " << program.toStdString() << ": " << p.errorString().toStdString();
        return r;
    }
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << program.toStdString() << " " << args.join(u' ').toStdString() << " did not finish";
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.stdOut = QString::fromUtf8(p.readAllStandardOutput());
    r.stdErr = QString::fromUtf8(p.readAllStandardError());
    return r;
}

inline QString wrapper(const char* name) { return QStringLiteral(KASTREL_JUDGES_DIR "/") + QString::fromUtf8(name); }

}  // namespace judges

// A decimal number as a checker prints it ("-12.5", "1074.500") in cents, half away from zero.
inline qint64 judgeCenten(const QString& getal) {
    const bool min = getal.startsWith(u'-');
    const QStringList delen = getal.mid(min ? 1 : 0).split(u'.');
    const int dec = (delen.value(1) + QStringLiteral("000")).left(3).toInt();
    const qint64 c = delen[0].toLongLong() * 100 + dec / 10 + (dec % 10 >= 5 ? 1 : 0);
    return min ? -c : c;
}

// ---- MT940: @centrapay/swift-parser with validation (tags, syntax, currency, balances) ----

struct GelezenAfschrift {
    QString referentie;
    QString rekening;
    qint64 begin = 0;
    qint64 eind = 0;
    std::vector<qint64> bedragen;
};

struct Oordeel {
    int exitCode = -1;  // 0 valid, 1 refused, 2 no statement
    QString uitvoer;
    std::vector<GelezenAfschrift> afschriften;
};

// The checker's verdict on a file that starts at its first ":20:" or block.
inline Oordeel keurMt940(const QString& bestand) {
    Oordeel o;
    const QString node = QStringLiteral(KASTREL_NODE);
    if (!judges::configured(node, "node (the MT940 checker)")) return o;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("NODE_PATH"), QStringLiteral(KASTREL_JUDGE_NODE_PATH));
    const judges::Run r = judges::run(node, {judges::wrapper("mt940-judge.js"), bestand}, env);
    o.exitCode = r.exitCode;
    o.uitvoer = r.stdOut + r.stdErr;
    static const QRegularExpression ok(
        QStringLiteral(R"(^OK ref=(.*) acct=(.*) open=(\S+) close=(\S+) tx=(\d+) amounts=(.*)$)"));
    for (const QString& regel : r.stdOut.split(u'\n')) {
        const auto m = ok.match(regel.trimmed());
        if (!m.hasMatch()) continue;
        GelezenAfschrift a;
        a.referentie = m.captured(1);
        a.rekening = m.captured(2);
        a.begin = judgeCenten(m.captured(3));
        a.eind = judgeCenten(m.captured(4));
        for (const QString& b : m.captured(6).split(u',', Qt::SkipEmptyParts)) a.bedragen.push_back(judgeCenten(b));
        EXPECT_EQ(qsizetype(a.bedragen.size()), m.captured(5).toInt());
        o.afschriften.push_back(a);
    }
    return o;
}

// The same for a file as written: a bank preamble before the first ":20:" or block is taken off
// first, as the checker needs.
inline Oordeel keurMt940Bestand(const QString& pad) {
    QFile f(pad);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << pad.toStdString();
        return {};
    }
    QStringList r = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    while (!r.isEmpty() && !r.first().startsWith(u":20:") && !r.first().startsWith(u'{')) r.removeFirst();
    QTemporaryDir dir;
    QFile kopie(dir.filePath(QStringLiteral("keuring.sta")));
    if (!kopie.open(QIODevice::WriteOnly) || kopie.write(r.join(QStringLiteral("\r\n")).toUtf8()) < 0) return {};
    kopie.close();
    return keurMt940(kopie.fileName());
}

// ---- MT940 dates: aqbanking's SWIFT importer (invalid dates, a reference in every ":61:") ----

struct AqbankingRead {
    int exitCode = -1;        // of the import
    QStringList transacties;  // one tab-separated line per transaction: date (dd.MM.yyyy), amount, ...
    QString uitvoer;          // the importer's messages
};

inline AqbankingRead judgeAqbanking(const QString& bestand) {
    AqbankingRead a;
    const judges::Run r = judges::run(QStringLiteral("sh"), {judges::wrapper("aqbanking-judge.sh"), bestand});
    a.exitCode = r.exitCode;
    a.uitvoer = r.stdErr;
    a.transacties = r.stdOut.split(u'\n', Qt::SkipEmptyParts);
    return a;
}

// ---- CAMT.053: xmllint against the ISO schema of the document's namespace ----

struct CamtVerdict {
    int exitCode = -1;  // 0 valid, 3 not valid, 1 not well-formed, 4 no schema for its namespace
    QString schema;     // "camt.053.001.02", "camt.053.001.08" or "none"
    QString uitvoer;    // xmllint's messages
    bool ok() const { return exitCode == 0; }
};

inline CamtVerdict judgeCamt(const QString& bestand) {
    CamtVerdict v;
    const judges::Run r = judges::run(QStringLiteral("sh"), {judges::wrapper("camt-judge.sh"), bestand});
    v.exitCode = r.exitCode;
    v.uitvoer = r.stdOut + r.stdErr;
    static const QRegularExpression schema(QStringLiteral(R"(^schema=(\S+))"),
                                           QRegularExpression::MultilineOption);
    v.schema = schema.match(r.stdOut).captured(1);
    return v;
}

// ---- OFX: libofx's ofxdump (DTD and dates; not amounts or balances, which it only reports) ----

// A transaction as ofxdump read it.
struct OfxGelezen {
    QString bedrag, fitid, naam, memo;
};

struct OfxVerdict {
    bool ok = false;  // ofxdump exit 0, no "LibOFX ERROR", and the expected number of transactions
    int exitCode = -1;
    int transacties = -1;
    int fouten = -1;  // "LibOFX ERROR" lines
    QString saldo;    // the ledger balance as ofxdump read it
    std::vector<OfxGelezen> gelezen;
    QString uitvoer;
};

// expectedTransactions < 0: any number.
inline OfxVerdict judgeOfx(const QString& bestand, int expectedTransactions) {
    OfxVerdict v;
    QStringList args{judges::wrapper("ofx-judge.sh"), bestand};
    if (expectedTransactions >= 0) args << QString::number(expectedTransactions);
    const judges::Run r = judges::run(QStringLiteral("sh"), args);
    v.uitvoer = r.stdOut + r.stdErr;
    static const QRegularExpression kop(QStringLiteral(R"(ofxdump exit=(\d+) transactions=(\d+) errors=(\d+))"));
    const auto m = kop.match(r.stdOut);
    if (!m.hasMatch()) {
        ADD_FAILURE() << "the OFX checker said: " << v.uitvoer.toStdString();
        return v;
    }
    v.exitCode = m.captured(1).toInt();
    v.transacties = m.captured(2).toInt();
    v.fouten = m.captured(3).toInt();
    for (const QString& regel : r.stdOut.split(u'\n')) {
        const auto waarde = [&](const char* sleutel) { return regel.mid(qsizetype(qstrlen(sleutel))); };
        if (regel == u"tx")
            v.gelezen.emplace_back();
        else if (regel.startsWith(u"balance="))
            v.saldo = waarde("balance=");
        else if (!v.gelezen.empty() && regel.startsWith(u"amount="))
            v.gelezen.back().bedrag = waarde("amount=");
        else if (!v.gelezen.empty() && regel.startsWith(u"fitid="))
            v.gelezen.back().fitid = waarde("fitid=");
        else if (!v.gelezen.empty() && regel.startsWith(u"name="))
            v.gelezen.back().naam = waarde("name=");
        else if (!v.gelezen.empty() && regel.startsWith(u"memo="))
            v.gelezen.back().memo = waarde("memo=");
    }
    v.ok = r.exitCode == 0;
    return v;
}

// ---- CODA: the febelfin reader (balances, trailer totals, record count, dates) ----

struct CodaStatement {
    QString rekening, valuta;
    qint64 oud = 0, nieuw = 0;  // balances in cents
    int bewegingen = 0;         // movements (records 21 of a new sequence)
    int records = 0;            // the trailer's record count
    qint64 credit = 0, debet = 0;
};

struct CodaVerdict {
    bool ok = false;
    QString melding;  // the reader's ERROR line, or its OK lines
    std::vector<CodaStatement> afschriften;
};

inline CodaVerdict judgeCoda(const QString& bestand) {
    CodaVerdict v;
    const QString python = QStringLiteral(KASTREL_CODA_PYTHON);
    if (!judges::configured(python, "a python3 with the febelfin CODA reader")) return v;
    const judges::Run r = judges::run(python, {judges::wrapper("coda-judge.py"), bestand});
    v.ok = r.exitCode == 0;
    v.melding = (r.stdOut + r.stdErr).trimmed();
    static const QRegularExpression ok(QStringLiteral(
        R"(^OK acct=(.*) ccy=(\S*) old=(\S+) new=(\S+) moves=(\d+) records=(\d+) credit=(\S+) debit=(\S+)$)"));
    for (const QString& regel : r.stdOut.split(u'\n')) {
        const auto m = ok.match(regel.trimmed());
        if (!m.hasMatch()) continue;
        v.afschriften.push_back({m.captured(1), m.captured(2), judgeCenten(m.captured(3)), judgeCenten(m.captured(4)),
                                 m.captured(5).toInt(), m.captured(6).toInt(), judgeCenten(m.captured(7)),
                                 judgeCenten(m.captured(8))});
    }
    if (v.ok && v.afschriften.empty()) {
        ADD_FAILURE() << "the CODA checker said: " << v.melding.toStdString();
        v.ok = false;
    }
    return v;
}
