// libFuzzer target of the text-file reader: any bytes, read with and without the repair mode and
// then with broken lines joined. Every line comes out without a line end, within the table.
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "core/Conversie.h"
#include "core/InputReader.h"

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
    if (keuze & 2) HerstelGebrokenRegels();
    if (iAantalRegels > n) std::abort();
    for (int i = 0; i < iAantalRegels; ++i)
        if (sRegels[i].contains(u'\n') || sRegels[i].contains(u'\r')) std::abort();
    return 0;
}
