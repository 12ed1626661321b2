#include "writers/SchrijfExport.h"

#include "core/ErrorLog.h"
#include "core/StatementHeader.h"
#include "writers/CodaWriter.h"
#include "writers/Mt940Writer.h"
#include "writers/OfxWriter.h"
#include "writers/OutputTypes.h"

namespace Conversie {

bool SchrijfExport(const QString& bestand) {
    const Kastrel::Uitvoersoort soort = Kastrel::DispatchVoor(iMT940soort);
    if (soort.schrijver == Kastrel::Schrijver::MT940) return Exportformaten::SchrijfMT940(bestand);
    if (soort.schrijver == Kastrel::Schrijver::CODA) return Exportformaten::SchrijfCODA(bestand);
    if (soort.schrijver == Kastrel::Schrijver::OFX) return Exportformaten::SchrijfOFX(bestand);

    const char* formaat = soort.schrijver == Kastrel::Schrijver::CAMT053 ? "CAMT.053"
                          : soort.schrijver == Kastrel::Schrijver::CODA  ? "CODA"
                                                                          : "OFX";
    ErrorLog::bFoutGelogd = true;
    ErrorLog::AddError(QStringLiteral("Uitvoersoort %1 (%2): %3-bestanden kunnen in deze versie nog niet worden "
                                      "geschreven; er is geen bestand gemaakt.")
                           .arg(soort.soort)
                           .arg(QString::fromUtf8(soort.naam), QString::fromLatin1(formaat)));
    return false;
}

}  // namespace Conversie
