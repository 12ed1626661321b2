/*
 * Checks a batch call and then carries it out, in two steps that Start runs in that order. The
 * check looks only at the paths and the currency and changes nothing; the conversion does not
 * repeat it. The conversion hands its options to the import through the globals of Conversie and
 * picks up account and total there, then works out the two balances, writes the statement and
 * stores the account's closing balance. Each failure returns early with its own message, and a
 * code other than kGelukt tells Start's publishing step that the run did not succeed.
 */
#include "app/Batch.h"

#include "app/BatchHost.h"
#include "app/Startup.h"
#include "core/Conversie.h"
#include "core/ErrorLog.h"
#include "core/Meldingen.h"
#include "core/StatementHeader.h"
#include "import/ImporteerExcel.h"
#include "import/LeesBankbestand.h"
#include "import/Rekeningstand.h"
#include "import/Saldo.h"
#include "platform/Paths.h"
#include "writers/SchrijfExport.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace Kastrel {

namespace {

// The error log, without the lines that a message has already shown.
void ToonLog(BatchHost& uit) {
    // An empty line is printed even when shown() knows it, so the log keeps its spacing.
    for (const QString& regel : ErrorLog::sLogRegels.items())
        if (regel.isEmpty() || !uit.shown(regel)) uit.line(regel);
}

// Plain ASCII letters of either case: "eur" passes, "EU1" and "EURO" do not.
bool bDrieLetters(const QString& t) {
    if (t.size() != 3) return false;
    for (QChar c : t)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))) return false;
    return true;
}

}  // namespace

int ControleerOpdracht(const BatchOpdracht& opdracht, BatchHost& uit) {
    if (!opdracht.heeftSource || opdracht.sourcefile.isEmpty()) {
        uit.line(Melding::sTekst(374));
        uit.line(GebruikTekst());
        return kBronOntbreekt;
    }
    if (!opdracht.heeftTarget || opdracht.targetfile.isEmpty()) {
        uit.line(Melding::sTekst(375));
        uit.line(GebruikTekst());
        return kDoelOnbruikbaar;
    }
    const QFileInfo bron(opdracht.sourcefile);
    if (!bron.isFile()) {
        // 376 when nothing is there, 377 for a folder, 378 for what exists but is neither file nor
        // folder.
        uit.line(Melding::sTekst(!bron.exists() ? 376 : bron.isDir() ? 377 : 378,
                                 {{u"[BESTAND]", Melding::sPad(opdracht.sourcefile)}}));
        return kBronOntbreekt;
    }
    const QFileInfo doel(opdracht.targetfile);
    if (doel.isDir()) {
        uit.line(Melding::sTekst(1401, {{u"[BESTAND]", Melding::sPad(opdracht.targetfile)}}));
        return kDoelOnbruikbaar;
    }
    if (doel.exists() && !doel.isFile()) {
        uit.line(Melding::sTekst(379, {{u"[BESTAND]", Melding::sPad(opdracht.targetfile)}}));
        return kDoelOnbruikbaar;
    }
    // A target that does not exist yet is fine and cannot be the source, so only an existing one
    // is compared.
    if (doel.exists() && platform::isSameFile(opdracht.sourcefile, opdracht.targetfile)) {
        uit.line(Melding::sTekst(380, {{u"[BESTAND]", Melding::sPad(opdracht.sourcefile)}}));
        return kDoelOnbruikbaar;
    }
    // An empty currency is allowed and leaves the one of the import in place.
    if (!opdracht.bankcur.isEmpty() && !bDrieLetters(opdracht.bankcur)) {
        uit.line(Melding::sTekst(381, {{u"[WAARDE]", Melding::sZichtbaar(opdracht.bankcur)}}));
        return kGebruik;
    }
    return kGelukt;
}

int CommandlineExecute(const BatchOpdracht& opdracht, BatchHost& uit, QString* gelukt) {
    using namespace Conversie;
    // Set before the import starts, because the importers cannot ask for an account in a batch
    // run.
    sBatchErefcol = opdracht.erefcol;
    sBatchBankacc = opdracht.bankacc;
    sBatchBankcur = opdracht.bankcur;
    bBatchModus = true;

    const QString bron = opdracht.sourcefile;
    ImporteerBestand(bron);
    if (!bImportGelukt) {
        ToonLog(uit);
        uit.line(Melding::sTekst(382, {{u"[BESTAND]", Melding::sPad(bron)}}));
        return kImportMislukt;
    }

    // The stored balance is looked up by account, so without one the run stops here.
    if (sBankrekening.trimmed().isEmpty()) {
        ToonLog(uit);
        uit.line(Melding::sTekst(383, {{u"[BESTAND]", Melding::sPad(bron)}}));
        return kImportMislukt;
    }

    // A failed read ends the run, so that it is not mistaken for a new account that starts from
    // zero.
    const OpgeslagenRekening opgeslagen = LeesOpgeslagenRekening(sBankrekening);
    if (!opgeslagen.bGelezen) {
        uit.line(Melding::sTekst(384, {{u"[REK]", Melding::sZichtbaar(sBankrekening)}}));
        return kInstellingen;
    }

    // The command line wins over the imported currency, in capitals: "eur" becomes "EUR".
    if (!opdracht.bankcur.isEmpty()) sValuta = opdracht.bankcur.toUpper();

    // An account not stored yet starts from 0,00.
    const qint64 begin = BeginsaldoUitBestand().value_or(opgeslagen.iSaldo);
    // Added in whole cents: an opening balance of 100000 and a total of -25.5 give 100000 - 2550 =
    // 97450, or 974,50.
    const qint64 eind = begin + iCentenUitTotaal(dTotaal);
    ZetSchrijfSaldi(begin, eind);

    if (!SchrijfExport(opdracht.targetfile)) {
        ToonLog(uit);
        uit.line(Melding::sTekst(385, {{u"[BESTAND]", Melding::sPad(opdracht.targetfile)}}));
        return kSchrijvenMislukt;
    }
    // Errors logged during a successful run are shown but do not change the exit code.
    if (ErrorLog::bFoutGelogd) ToonLog(uit);

    // The next statement opens at this one's closing balance: without it stored, none is published.
    if (!RekeningNaSchrijven(opgeslagen.sOpties, eind).ADDBank()) {
        uit.line(Melding::sTekst(404, {{u"[REK]", Melding::sZichtbaar(sBankrekening)}}));
        return kInstellingen;
    }

    *gelukt = QStringLiteral("Kastrel: %1 transacties van %2 geschreven naar %3 (beginsaldo %4, eindsaldo %5)\n")
                   .arg(iAantalTransacties)
                   .arg(sBankrekening.isEmpty() ? QStringLiteral("-") : Melding::sZichtbaar(sBankrekening),
                        Melding::sPad(QFileInfo(opdracht.targetfile).absoluteFilePath()),
                        sBeginsaldo, sSaldo);
    return kGelukt;
}

}  // namespace Kastrel
