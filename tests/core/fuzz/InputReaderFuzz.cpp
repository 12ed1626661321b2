// libFuzzer target of the text-file reader: any bytes, read with and without the repair mode and
// then with broken lines joined. Every line comes out without a line end, within the table, and
// without the repair mode the lines are those of the whole text decoded at once. The
// lines are then split, with and without the quote pre-processing: the field count made without
// splitting agrees with the split, and so do the fields of a plain character-by-character split.
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "core/Conversie.h"
#include "core/ErrorLog.h"
#include "core/InputReader.h"
#include "core/LineSplitter.h"
#include "tests/support/WholeTextLines.h"

namespace {

// The fields of a line as the split defines them, one character at a time: quotes are dropped and
// switch the state, the first candidate outside quotes is the separator unless one is given.
QStringList Velden(const QString& invoer, const QString& gegeven) {
    using namespace Conversie;
    const QString regel = bRegelVoorbewerken ? sZonderQuotes(invoer) : invoer;
    QStringList velden(1);
    bool binnen = false;
    QChar sep = gegeven.size() == 1 ? gegeven.at(0) : QChar();
    bool gezet = !gegeven.isEmpty();
    for (const QChar c : regel) {
        if (c == u'"') {
            binnen = !binnen;
            continue;
        }
        const bool kandidaat = c == u',' || c == u';' || c == u'\t' || c == u'|';
        if (kandidaat && !binnen && (!gezet || (gegeven.size() <= 1 && c == sep))) {
            sep = c;
            gezet = true;
            velden << QString();
            continue;
        }
        velden.back() += c;
    }
    return velden;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Conversie;
    static QTemporaryDir map;
    static const QString pad = map.filePath(QStringLiteral("invoer.csv"));
    if (size == 0) return 0;
    const std::uint8_t keuze = data[0];
    {
        QFile f(pad);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        f.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
    }
    opties.CBReparatie = keuze & 1;
    const int n = iLeesRegels(pad);
    if (bLeesFout || n < 0 || n > kMaxRegels + 1) std::abort();
    iAantalRegels = n;
    // Read line by line, the lines are those of the whole text (the repair mode and formulas aside).
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (!opties.CBReparatie && !bytes.contains("=T(")) {
        const QStringList geheel = regelsVanGeheel(bytes);
        if (geheel.size() != n) std::abort();
        for (int i = 0; i < n; ++i)
            if (sRegels[i] != geheel[i]) std::abort();
    }
    if (keuze & 2) HerstelGebrokenRegels();
    if (iAantalRegels > n) std::abort();
    for (int i = 0; i < iAantalRegels; ++i)
        if (sRegels[i].contains(u'\n') || sRegels[i].contains(u'\r')) std::abort();
    bRegelVoorbewerken = keuze & 4;
    static const QString scheidingen[] = {QString(), QStringLiteral(";"), QStringLiteral("\t"), QStringLiteral(";;")};
    for (int i = 0; i < std::min(iAantalRegels, 64); ++i) {
        const QString& scheiding = scheidingen[(keuze >> 3) % 4];
        const VeldTelling telling = TelVelden(sRegels[i], scheiding);
        const int velden = iSplitsRegel(sRegels[i], true, scheiding);
        if (telling.iLaatsteVeld != velden || telling.bOpen != bSplitsOpen) std::abort();
        const QStringList verwacht = Velden(sRegels[i], scheiding);
        if (verwacht.size() <= kMaxVelden + 1) {
            if (velden != verwacht.size() - 1 || iVeldenAfgekapt != 0) std::abort();
            for (int k = 0; k <= velden; ++k)
                if (sVelden[k] != verwacht[k]) std::abort();
        }
    }
    bRegelVoorbewerken = false;
    ErrorLog::Reset();  // a split of more than 101 fields logs a line
    return 0;
}
