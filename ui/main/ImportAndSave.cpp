#include "ui/main/ImportAndSave.h"

#include "core/Conversie.h"
#include "core/ErrorLog.h"
#include "core/Host.h"
#include "core/StatementHeader.h"
#include "import/ImporteerExcel.h"
#include "import/Invoerbestand.h"
#include "import/LeesBankbestand.h"
#include "import/Rekeningstand.h"
#include "import/Saldo.h"
#include "import/Tegenboeking.h"
#include "platform/Paths.h"
#include "platform/TextEditor.h"
#include "settings/IniFile.h"
#include "settings/OptionSettings.h"
#include "settings/Publicatie.h"
#include "settings/SettingsDatabase.h"
#include "settings/SettingsFolder.h"
#include "settings/StatementNumber.h"
#include "ui/main/FileDialogs.h"
#include "ui/main/Hoofdscherm.h"
#include "ui/main/WindowOpeners.h"
#include "ui/windows/WindowSHOWerror.h"
#include "writers/Bestandssoorten.h"
#include "writers/SchrijfExport.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using namespace Kastrel;

namespace Conversie {

namespace {

// The controls that need an imported statement, in the order in which they are switched.
void ZetAfschriftKnoppen(Hoofdscherm& venster, bool aan) {
    venster.ButOpslaanAls()->setEnabled(aan);
    venster.BBinfo()->setEnabled(aan);
    venster.MT940OpslaanAlsToolStripMenuItem()->setEnabled(aan);
    venster.butToonTrans()->setEnabled(aan);
}

void ToonFoutlog() {
    if (ErrorLog::bFoutGelogd) WindowSHOWerror::ImplicitInstance()->exec();
}

// Imports the chosen file with the importer it needs; false when no statement was imported.
bool Importeer(Hoofdscherm& venster, const QString& bestand, bool manueel) {
    if (manueel) {
        fInleesbestand = bestand;
        return openManualImport(venster, bestand);
    }
    ImporteerBestand(bestand);
    return bImportGelukt;
}

}  // namespace

void SelecteerEnImporteer(Hoofdscherm& venster) {
    bSaldoIsBegin = false;
    sSaldo.clear();
    const bool manueel = venster.CBmanueel()->isChecked();
    ErrorLog::bFoutGelogd = false;
    ErrorLog::StartLog();

    const QString bestand = fileDialogs().openFile(
        QStringLiteral("Selecteer een CSV / Excel bestand"),
        QStringLiteral("bankbestanden (*.csv *.txt *.mut *.tab *.dat *.iif *.xls *.xlsx "
                       "*.CSV *.TXT *.MUT *.TAB *.DAT *.IIF *.XLS *.XLSX)"),
        QDir::fromNativeSeparators(sBronDir));
    if (bestand.isEmpty()) return;
    venster.TBimpbestand()->setPlainText(QDir::toNativeSeparators(bestand));

    const bool gelukt = Importeer(venster, bestand, manueel);

    const QFileInfo info(bestand);
    sBronDir = QDir::toNativeSeparators(info.absolutePath());
    INIschrijf(QStringLiteral("BRONDIR"), 1, sBronDir, false);
    sBestandsnaam = info.fileName();

    if (!gelukt) {
        // Also after a manual window closed without converting: the table still holds an earlier
        // statement, which must not be saved as this file's.
        ZetAfschriftKnoppen(venster, false);
        ToonFoutlog();
        return;
    }

    sBankrekening = sTransformeerIBAN(sBankrekening);
    const OpgeslagenRekening opgeslagen = LeesOpgeslagenRekening(sBankrekening);
    if (!opgeslagen.bGelezen)
        host().message(QStringLiteral("De opgeslagen gegevens van rekening %1 konden niet worden gelezen. / The stored "
                                      "data of account %1 could not be read.")
                           .arg(sBankrekening));
    else if (!opgeslagen.bStatus)
        host().message(sTaalTeksten[160]);

    if (venster.CBconverteervaluta()->isChecked()) convertCurrency(venster);

    if (venster.CBtegenboeken()->isChecked() && VoegTegenboekingToe() == Tegenboeking::TabelVol) {
        host().message(QStringLiteral("Het afschrift heeft al %1 transacties: er past geen tegenboeking meer bij. "
                                      "/ The statement already holds %1 transactions: no counter-booking fits.")
                           .arg(kMaxTransacties));
        ZetAfschriftKnoppen(venster, false);
        ToonFoutlog();
        return;
    }

    const std::optional<qint64> uitBestand = BeginsaldoUitBestand();
    QString begin;
    if (uitBestand)
        begin = sSaldoUitCenten(*uitBestand);
    else if (opgeslagen.bStatus)
        begin = sSaldoUitCenten(opgeslagen.iSaldo);
    venster.TBbeginsaldo()->setText(begin);
    venster.TBeindsaldo()->setText(
        sSaldoUitCenten(iCentenUitSaldo(venster.TBbeginsaldo()->text()) + iCentenUitTotaal(dTotaal)));

    if (QString::compare(sEersteDatum, opgeslagen.sEinddatum) < 0) host().message(sTaalTeksten[161]);
    venster.CBnietIBAN()->setChecked(opgeslagen.sOpties.startsWith(u'Y'));
    ZetAfschriftKnoppen(venster, true);
    ToonFoutlog();
}

void OpslaanAls(Hoofdscherm& venster) {
    // Before any import the table is empty: nothing to ask a file name for, in any output type.
    if (iAantalTransacties == 0) {
        host().message(QStringLiteral("Er is nog niets ingelezen; selecteer eerst een bankbestand. / Nothing has been "
                                      "imported yet; select a bank file first."));
        return;
    }
    QStringList types;
    for (const Bestandssoort& soort : AangebodenBestandssoorten(sINIlees(QStringLiteral("EXTENTIE"), 1), iMT940soort))
        types << sBestandsfilter(soort);
    const QString pad = fileDialogs().saveFile(QStringLiteral("Save MT940 bestand als..."), types,
                                               QDir::fromNativeSeparators(sSaveDir),
                                               sVoorgesteldeNaam(iBestandsnaamSoort, sBankrekening, sBestandsnaam));
    if (pad.isEmpty()) return;

    if (venster.TBbeginsaldo()->text().trimmed().isEmpty()) venster.TBbeginsaldo()->setText(QStringLiteral("0,00"));
    const QString opties = venster.CBnietIBAN()->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    // The writers get both balances in the one form they read, whatever was typed.
    const qint64 begin = iCentenUitSaldo(venster.TBbeginsaldo()->text());
    const QString eindTekst = venster.TBeindsaldo()->text();
    const std::optional<qint64> eind =
        eindTekst.trimmed().isEmpty() ? std::nullopt : std::optional<qint64>(iCentenUitSaldo(eindTekst));
    ZetSchrijfSaldi(begin, eind);

    ErrorLog::StartLog();
    // As in batch mode: the file waits under a pending name until the settings that know it (its
    // statement number, the account) are committed, and only then takes its name. Nothing of a file
    // that was not written is remembered: not its number, not the account.
    const PublicatieUitslag uitslag = PubliceerRun([&] {
        const bool geschreven = SchrijfExport(pad);
        ToonFoutlog();
        if (!geschreven) return false;
        // Without a closing balance the file ends at the opening balance plus the total.
        if (RekeningNaSchrijven(opties, eind.value_or(begin + iCentenUitTotaal(dTotaal))).ADDBank()) return true;
        host().message(QStringLiteral("Het eindsaldo van rekening %1 kon niet worden opgeslagen; het afschrift is niet "
                                      "geschreven. / The closing balance of account %1 could not be stored; the "
                                      "statement was not written.")
                           .arg(sBankrekening));
        return false;
    });
    switch (uitslag.stand) {
        case Gepubliceerd::NietGeschreven:
            if (!uitslag.meldingen.isEmpty()) host().message(uitslag.meldingen.join(u'\n'));
            return;
        case Gepubliceerd::NietBewaard:
            host().message(QStringLiteral("De instellingen konden niet worden bewaard in %1; het afschrift is niet "
                                          "geschreven. / The settings could not be stored; the statement was not "
                                          "written.\n%2")
                               .arg(QDir::toNativeSeparators(fDatabase), uitslag.meldingen.join(u'\n')));
            return;
        case Gepubliceerd::Wacht:
            host().message(uitslag.meldingen.join(u'\n'));
            return;
        case Gepubliceerd::Geplaatst:
            // In place; what the user is told besides (a folder not synced, an older statement kept).
            if (!uitslag.meldingen.isEmpty()) host().message(uitslag.meldingen.join(u'\n'));
            break;
    }
    QString fout;

    platform::makePrivateFolder(platform::settingsFolder());
    if (!INIbewaren(sInstellingenBestand(), &fout)) {
        host().message(
            QStringLiteral("De instellingen konden niet worden bewaard / The settings could not be saved:\n") + fout);
        return;
    }

    if (!venster.CBmaand()->isChecked() && !venster.CBdag()->isChecked()) platform::openInTextEditor(pad);

    const QFileInfo info(pad);
    INIschrijf(QStringLiteral("EXTENTIE"), 1, QString::number(iExtentieVanBestand(info.fileName())), false);
    sSaveDir = QDir::toNativeSeparators(info.absolutePath());
    INIschrijf(QStringLiteral("SAVEDIR"), 1, sSaveDir, false);
}

void OpslaanKnop(Hoofdscherm& venster) {
    switch (ControleerSaldi(venster.TBbeginsaldo()->text(), venster.TBeindsaldo()->text(), dTotaal)) {
        case Saldocontrole::Leeg:
            host().message(sTaalTeksten[288]);
            return;
        case Saldocontrole::Verschil:
            host().message(sTaalTeksten[289]);
            return;
        case Saldocontrole::Akkoord:
            break;
    }
    if (iMT940soort == 99) {
        // The export window, not its connection management.
        sDialoogTekst.clear();
        openAccountingExport(venster);
        return;
    }
    OpslaanAls(venster);
}

}  // namespace Conversie
