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
    for (const QString& regel : ErrorLog::sLogRegels.items())
        if (regel.isEmpty() || !uit.shown(regel)) uit.line(regel);
}

bool bDrieLetters(const QString& t) {
    if (t.size() != 3) return false;
    for (QChar c : t)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))) return false;
    return true;
}

}  // namespace

int ControleerOpdracht(const BatchOpdracht& opdracht, BatchHost& uit) {
    if (!opdracht.heeftSource || opdracht.sourcefile.isEmpty()) {
        uit.line(QStringLiteral("Geen bronbestand opgegeven (sourcefile=...). / No source file given (sourcefile=...)."));
        uit.line(GebruikTekst());
        return kBronOntbreekt;
    }
    if (!opdracht.heeftTarget || opdracht.targetfile.isEmpty()) {
        uit.line(QStringLiteral("Geen doelbestand opgegeven (targetfile=...). / No target file given (targetfile=...)."));
        uit.line(GebruikTekst());
        return kDoelOnbruikbaar;
    }
    const QFileInfo bron(opdracht.sourcefile);
    if (!bron.isFile()) {
        const QString pad = Melding::sPad(opdracht.sourcefile);
        if (!bron.exists())
            uit.line(QStringLiteral("Het bronbestand %1 bestaat niet. / The source file does not exist.").arg(pad));
        else if (bron.isDir())
            uit.line(QStringLiteral("Het bronbestand %1 is een map, geen gewoon bestand; er is niets gelezen. / The "
                                    "source is a folder, not a regular file.")
                         .arg(pad));
        else
            uit.line(QStringLiteral("Het bronbestand %1 is geen gewoon bestand (een apparaat of pijp); er is niets "
                                    "gelezen. / The source is not a regular file.")
                         .arg(pad));
        return kBronOntbreekt;
    }
    const QFileInfo doel(opdracht.targetfile);
    if (doel.exists() && !doel.isFile() && !doel.isDir()) {
        uit.line(QStringLiteral("Het doelbestand %1 is geen gewoon bestand (een apparaat of pijp); er is niets "
                                "geschreven. / The target is not a regular file.")
                     .arg(Melding::sPad(opdracht.targetfile)));
        return kDoelOnbruikbaar;
    }
    if (doel.exists() && platform::isSameFile(opdracht.sourcefile, opdracht.targetfile)) {
        uit.line(QStringLiteral("Het doelbestand is het bronbestand %1; dat wordt niet overschreven. / The target is "
                                "the source file.")
                     .arg(Melding::sPad(opdracht.sourcefile)));
        return kDoelOnbruikbaar;
    }
    if (!opdracht.bankcur.isEmpty() && !bDrieLetters(opdracht.bankcur)) {
        uit.line(QStringLiteral("bankcur=%1 is geen valutacode van drie letters (zoals EUR) / is no three-letter "
                                "currency code (such as EUR).")
                     .arg(Melding::sZichtbaar(opdracht.bankcur)));
        return kGebruik;
    }
    return kGelukt;
}

int CommandlineExecute(const BatchOpdracht& opdracht, BatchHost& uit, QString* gelukt) {
    using namespace Conversie;
    sBatchErefcol = opdracht.erefcol;
    sBatchBankacc = opdracht.bankacc;
    sBatchBankcur = opdracht.bankcur;
    bBatchModus = true;

    const QString bron = opdracht.sourcefile;
    ImporteerBestand(bron);
    if (!bImportGelukt) {
        ToonLog(uit);
        uit.line(QStringLiteral("Er zijn geen transacties ingelezen uit %1; er is geen afschrift geschreven. / No "
                                "transactions were read from the file; no statement was written.")
                     .arg(Melding::sPad(bron)));
        return kImportMislukt;
    }

    if (sBankrekening.trimmed().isEmpty()) {
        ToonLog(uit);
        uit.line(QStringLiteral("%1 noemt geen eigen rekening; geef die op met bankacc=<rekening>. Er is geen afschrift "
                                "geschreven. / The file names no own account; give it with bankacc=<account>.")
                     .arg(Melding::sPad(bron)));
        return kImportMislukt;
    }

    const OpgeslagenRekening opgeslagen = LeesOpgeslagenRekening(sBankrekening);
    if (!opgeslagen.bGelezen) {
        uit.line(QStringLiteral("De opgeslagen rekening %1 kan niet worden gelezen; er is geen afschrift geschreven. "
                                "/ The stored account cannot be read; no statement was written.")
                     .arg(Melding::sZichtbaar(sBankrekening)));
        return kInstellingen;
    }

    if (!opdracht.bankcur.isEmpty()) sValuta = opdracht.bankcur.toUpper();

    // An account not stored yet starts from 0,00.
    const qint64 begin = BeginsaldoUitBestand().value_or(opgeslagen.iSaldo);
    const qint64 eind = begin + iCentenUitTotaal(dTotaal);
    ZetSchrijfSaldi(begin, eind);

    if (!SchrijfExport(opdracht.targetfile)) {
        ToonLog(uit);
        uit.line(QStringLiteral("Het afschrift %1 kon niet worden geschreven. / The statement could not be written.")
                     .arg(Melding::sPad(opdracht.targetfile)));
        return kSchrijvenMislukt;
    }
    if (ErrorLog::bFoutGelogd) ToonLog(uit);

    // The next statement opens at this one's closing balance: without it stored, none is published.
    if (!RekeningNaSchrijven(opgeslagen.sOpties, eind).ADDBank()) {
        uit.line(QStringLiteral("Het eindsaldo van rekening %1 kon niet worden opgeslagen; er is geen afschrift "
                                "geschreven. / The closing balance of the account could not be stored; no statement "
                                "was written.")
                     .arg(Melding::sZichtbaar(sBankrekening)));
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
