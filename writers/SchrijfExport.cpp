/*
 * Hands the statement to one writer, chosen by looking up iMT940soort in the output type table,
 * and returns that writer's result unchanged; only the CAMT.053 writer also receives a variant.
 */
#include "writers/SchrijfExport.h"

#include "core/StatementHeader.h"
#include "writers/CamtWriter.h"
#include "writers/CodaWriter.h"
#include "writers/Mt940Writer.h"
#include "writers/OfxWriter.h"
#include "writers/OutputTypes.h"

namespace Conversie {

bool SchrijfExport(const QString& bestand) {
    const Kastrel::Uitvoersoort soort = Kastrel::DispatchVoor(iMT940soort);
    switch (soort.schrijver) {
        case Kastrel::Schrijver::CAMT053:
            return Exportformaten::SchrijfCAMT053(bestand, soort.camtVariant);
        case Kastrel::Schrijver::CODA:
            return Exportformaten::SchrijfCODA(bestand);
        case Kastrel::Schrijver::OFX:
            return Exportformaten::SchrijfOFX(bestand);
        case Kastrel::Schrijver::MT940:
            // Leaves the switch for the MT940 call below it, which also keeps a return on every
            // path.
            break;
    }
    return Exportformaten::SchrijfMT940(bestand);
}

}  // namespace Conversie
