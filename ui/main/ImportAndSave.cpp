#include "ui/main/ImportAndSave.h"

#include "core/Conversie.h"
#include "core/ErrorLog.h"
#include "core/Geld.h"
#include "core/Host.h"
#include "core/Meldingen.h"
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
        host().message(Melding::sTekst(402, {{u"[REK]", Melding::sZichtbaar(sBankrekening)}}));
    else if (!opgeslagen.bStatus)
        host().message(sTaalTeksten[160]);

    if (venster.CBconverteervaluta()->isChecked()) convertCurrency(venster);

    if (venster.CBtegenboeken()->isChecked() && VoegTegenboekingToe() == Tegenboeking::TabelVol) {
        host().message(Melding::sTekst(403, {{u"[AANTAL]", QString::number(kMaxTransacties)}}));
        ZetAfschriftKnoppen(venster, false);
        ToonFoutlog();
        return;
    }

    const std::optional<qint64> uitBestand = BeginsaldoUitBestand();
    QString begin;
    if (uitBestand)
        begin = Geld::sTekst(*uitBestand, u',');
    else if (opgeslagen.bStatus)
        begin = Geld::sTekst(opgeslagen.iSaldo, u',');
    venster.TBbeginsaldo()->setText(begin);
    venster.TBeindsaldo()->setText(
        Geld::sTekst(Geld::iBanksaldo(venster.TBbeginsaldo()->text()) + iCentenUitTotaal(dTotaal), u','));

    if (QString::compare(sEersteDatum, opgeslagen.sEinddatum) < 0) host().message(sTaalTeksten[161]);
    venster.CBnietIBAN()->setChecked(opgeslagen.sOpties.startsWith(u'Y'));
    ZetAfschriftKnoppen(venster, true);
    ToonFoutlog();
}

void OpslaanAls(Hoofdscherm& venster) {
    // Before any import the table is empty: nothing to ask a file name for, in any output type.
    if (iAantalTransacties == 0) {
        host().message(Melding::sTekst(401));
        return;
    }
    // The writers get both balances in the one form they read, whatever was typed; a field that
    // holds no amount is refused before a file name is asked for.
    const Saldolezing begin = LeesGetyptSaldo(venster.TBbeginsaldo()->text());
    const QString eindTekst = venster.TBeindsaldo()->text();
    const Saldolezing eind = LeesGetyptSaldo(eindTekst);
    if (!begin.iCenten || !eind.iCenten) {
        host().message(begin.iCenten ? eind.sWeigering : begin.sWeigering);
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
    const std::optional<qint64> eindsaldo = eindTekst.trimmed().isEmpty() ? std::nullopt : eind.iCenten;
    ZetSchrijfSaldi(*begin.iCenten, eindsaldo);

    ErrorLog::StartLog();
    // As in batch mode: the file waits under a pending name until the settings that know it (its
    // statement number, the account) are committed, and only then takes its name. Nothing of a file
    // that was not written is remembered: not its number, not the account.
    const PublicatieUitslag uitslag = PubliceerRun([&] {
        const bool geschreven = SchrijfExport(pad);
        ToonFoutlog();
        if (!geschreven) return false;
        // Without a closing balance the file ends at the opening balance plus the total.
        const qint64 slot = eindsaldo.value_or(*begin.iCenten + iCentenUitTotaal(dTotaal));
        if (RekeningNaSchrijven(opties, slot).ADDBank()) return true;
        host().message(Melding::sTekst(404, {{u"[REK]", Melding::sZichtbaar(sBankrekening)}}));
        return false;
    });
    switch (uitslag.stand) {
        case Gepubliceerd::NietGeschreven:
            if (!uitslag.meldingen.isEmpty()) host().message(uitslag.meldingen.join(u'\n'));
            return;
        case Gepubliceerd::NietBewaard:
            host().message(Melding::sTekst(405, {{u"[MAP]", Melding::sPad(fDatabase)}}) + u'\n' +
                           uitslag.meldingen.join(u'\n'));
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
        host().message(Melding::sTekst(406) + u'\n' + fout);
        return;
    }

    if (!venster.CBmaand()->isChecked() && !venster.CBdag()->isChecked()) platform::openInTextEditor(pad);

    const QFileInfo info(pad);
    INIschrijf(QStringLiteral("EXTENTIE"), 1, QString::number(iExtentieVanBestand(info.fileName())), false);
    sSaveDir = QDir::toNativeSeparators(info.absolutePath());
    INIschrijf(QStringLiteral("SAVEDIR"), 1, sSaveDir, false);
}

void OpslaanKnop(Hoofdscherm& venster) {
    QString weigering;
    switch (ControleerSaldi(venster.TBbeginsaldo()->text(), venster.TBeindsaldo()->text(), dTotaal, &weigering)) {
        case Saldocontrole::Leeg:
            host().message(sTaalTeksten[288]);
            return;
        case Saldocontrole::Onleesbaar:
            host().message(weigering);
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
