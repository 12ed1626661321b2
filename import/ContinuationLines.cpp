#include "core/Conversie.h"
#include "core/LineSplitter.h"
#include "import/SpecialeFormaten.h"

#include <vector>

namespace SpecialeFormaten {

using namespace Conversie;

void VoegVervolgregelsSamen() {
    qsizetype recordRegel = -1;
    QString verzameld;
    auto sluitAf = [&]() {
        if (recordRegel >= 0) sRegels.at(recordRegel) += QStringLiteral(";\"") + verzameld + u'"';
    };

    // Empty elements change nothing: field 0 is empty and there are no fields 1..n-1.
    for (qsizetype i = 0; i <= sRegels.ubound(); ++i) {
        if (sRegels[i].isEmpty()) continue;
        const int n = iSplitsRegel(sRegels[i], true, QString());
        if (!sVelden[0].isEmpty()) {
            sluitAf();
            verzameld.clear();
            recordRegel = i;
        } else if (recordRegel >= 0) {
            for (int v = 1; v <= n - 1; ++v) verzameld += u' ' + sVelden[v];
            verzameld = verzameld.trimmed();
            sRegels.at(i).clear();
        }
    }
    sluitAf();
    // The last element examined is an empty one; leave the split state as it would.
    iSplitsRegel(QString(), true, QString());

    // Close up the remaining lines in one pass.
    qsizetype doel = 0;
    for (qsizetype i = 0; i <= sRegels.ubound(); ++i) {
        if (sRegels[i].isEmpty()) continue;
        if (i != doel) {
            sRegels.at(doel) = std::move(sRegels.at(i));
            sRegels.at(i).clear();
        }
        ++doel;
    }
    iAantalRegels = int(doel);
    sRegels.redimPreserve(kMaxRegels);
}

}  // namespace SpecialeFormaten

namespace Conversie {

void VerschuifVelden01(const QString& type) {
    if (type != QStringLiteral("01") || sVelden[10].isEmpty()) return;
    sVelden.set(7, sVelden[10]);
    sVelden.set(8, sVelden[11]);
    sVelden.set(9, sVelden[12]);
}

}  // namespace Conversie
