/*
 * Moves an account's balance between the settings database, the Conversie globals and the
 * statement writers, in whole cents. BeginsaldoUitBestand has to run before ZetSchrijfSaldi, which
 * overwrites the sSaldo it reads. RekeningNaSchrijven only fills a record from those globals and
 * stores nothing itself.
 */
#include "import/Rekeningstand.h"

#include "core/Conversie.h"
#include "core/Geld.h"
#include "core/StatementHeader.h"
#include "import/Saldo.h"

namespace Kastrel {

OpgeslagenRekening LeesOpgeslagenRekening(const QString& rekening) {
    BankAccDetails opgeslagen;
    opgeslagen.Bankrekening = rekening;
    OpgeslagenRekening uit;
    uit.bGelezen = opgeslagen.GETBank();
    // An account that is not stored keeps the defaults with bGelezen true; that tells it apart
    // from a failed read.
    if (uit.bGelezen && opgeslagen.bStatus) {
        uit.bStatus = true;
        uit.iSaldo = Geld::iDoubleCenten(opgeslagen.Saldo);
        uit.sOpties = opgeslagen.Opties;
        uit.sEinddatum = opgeslagen.Einddatum;
    }
    return uit;
}

std::optional<qint64> BeginsaldoUitBestand() {
    using namespace Conversie;
    // An empty balance is none, also as an opening balance: never 0.
    if (sSaldo.isEmpty()) return std::nullopt;
    if (bSaldoIsBegin) return Geld::iBanksaldo(sSaldo);
    // A closing balance of "1500,00" with a total of 250.0 gives 150000 - 25000 = 125000 cents.
    return Geld::iBanksaldo(sSaldo) - iCentenUitTotaal(dTotaal);
}

void ZetSchrijfSaldi(qint64 begin, std::optional<qint64> eind) {
    Conversie::sBeginsaldo = Geld::sTekst(begin, u',');
    Conversie::sSaldo = eind ? Geld::sTekst(*eind, u',') : QString();
}

BankAccDetails RekeningNaSchrijven(const QString& opties, qint64 eindsaldo) {
    using namespace Conversie;
    BankAccDetails r;
    r.Bankrekening = sBankrekening;
    r.Opties = opties;
    r.Saldo = double(eindsaldo) / 100.0;
    r.Begindatum = sEersteDatum;
    r.Einddatum = sLaatsteDatum;
    r.Valuta = sValuta;
    return r;
}

}  // namespace Kastrel
