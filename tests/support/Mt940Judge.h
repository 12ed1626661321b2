#pragma once

// Runs the independent MT940 checker (an npm package run by node) on a file and reads back what it
// found. The build configures where node, the checker and its module folder are (cmake/Judges.cmake).

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

struct GelezenAfschrift {
    QString referentie;
    QString rekening;
    qint64 begin = 0;
    qint64 eind = 0;
    std::vector<qint64> bedragen;
};

struct Oordeel {
    int exitCode = -1;
    QString uitvoer;
    std::vector<GelezenAfschrift> afschriften;
};

// A number as the checker prints it ("-12.5") in cents.
inline qint64 judgeCenten(const QString& getal) {
    const bool min = getal.startsWith(u'-');
    const QStringList delen = getal.mid(min ? 1 : 0).split(u'.');
    const int dec = (delen.value(1) + QStringLiteral("000")).left(3).toInt();
    const qint64 c = delen[0].toLongLong() * 100 + dec / 10 + (dec % 10 >= 5 ? 1 : 0);
    return min ? -c : c;
}

// The checker's verdict on a file that starts at its first ":20:" or block.
inline Oordeel keurMt940(const QString& bestand) {
    Oordeel o;
    const QString node = QStringLiteral(KASTREL_NODE);
    if (node.isEmpty() || node.endsWith(QStringLiteral("NOTFOUND"))) {
        ADD_FAILURE() << "node is missing: the MT940 checker cannot run";
        return o;
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("NODE_PATH"), QStringLiteral(KASTREL_JUDGE_NODE_PATH));
    p.setProcessEnvironment(env);
    p.start(node, {QStringLiteral(KASTREL_MT940_JUDGE), bestand});
    if (!p.waitForFinished(60000)) {
        ADD_FAILURE() << "the MT940 checker did not finish";
        return o;
    }
    o.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    o.uitvoer = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    static const QRegularExpression ok(
        QStringLiteral(R"(^OK ref=(.*) acct=(.*) open=(\S+) close=(\S+) tx=(\d+) amounts=(.*)$)"));
    for (const QString& regel : o.uitvoer.split(u'\n')) {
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
