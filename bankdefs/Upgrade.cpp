/*
 * Takes stored settings through a chain of version steps and then merges the built-in definitions
 * into the user's table. Each step is selected by the exact version text the previous one wrote,
 * so the chain resumes wherever the stored version stands. Steps work on the global tables and the
 * settings in memory; the step to 2.00 also moves accounts to the database and rewrites the
 * settings file. The definitions are saved once, after the merge, so a failed step leaves the
 * stored ones as they were. Results and failures gather in one report, from which the message to
 * the user is built.
 */
#include "bankdefs/Upgrade.h"

#include <QDateTime>
#include <QDir>
#include <QSet>
#include <cmath>
#include <optional>
#include <exception>

#include "bankdefs/StandaardBankdefinities.h"
#include "bankdefs/UpgradeCorrecties.h"
#include "core/Conversie.h"
#include "core/ErrorLog.h"
#include "core/Geld.h"
#include "core/Host.h"
#include "core/Meldingen.h"
#include "platform/Paths.h"
#include "platform/RegularFile.h"
#include "settings/BankAccDetails.h"
#include "settings/BankDefinitionStore.h"
#include "settings/IniFile.h"
#include "settings/SettingsFolder.h"

namespace Upgrade {

namespace {

using namespace Conversie;

const QString kVersie = QStringLiteral("VERSIE");
const QString kUpdateFrom = QStringLiteral("UPDATEFROM");
const QString kInstellingenbestand = QStringLiteral("kastrel.ini");

// The versions the steps write, in chain order. A step runs when the version text equals the version
// of the step before it (the empty text for the first).
const char* const kStappen[] = {
    "1.02", "1.03", "1.04", "1.05", "1.06", "1.07", "1.08", "1.09", "1.10", "1.11", "1.12", "1.13", "1.14",
    "1.15", "1.16", "1.17", "1.18", "1.19", "1.20", "1.21", "1.22", "1.23", "1.24", "1.25", "1.26", "1.27",
    "1.28", "1.29", "2.00", "2.01", "2.02", "2.03", "2.04", "2.05", "2.06", "2.07", "2.08", "2.09", "2.10",
    "2.11",
};
constexpr int kAantalStappen = int(std::size(kStappen));

// The step that the version text selects, -1 when none does.
int stapVoor(const QString& versie) {
    // The empty text selects step 0, which writes 1.02, and "1.29" selects the step to 2.00. The
    // last version selects nothing, since no step follows it.
    for (int k = 0; k < kAantalStappen; ++k)
        if (versie == (k == 0 ? QString() : QString::fromLatin1(kStappen[k - 1]))) return k;
    return -1;
}

// "1.5" was how old versions stored "1.05"; the first two characters carry no meaning.
QString leesVersie() {
    const QString opgeslagen = sINIlees(kVersie, 1);
    if (opgeslagen.size() == 3) return QStringLiteral("1.0") + opgeslagen.back();
    return opgeslagen;
}

// Returns the global array itself, so a `set` on the result changes the live table. The default
// also catches Veld::Geen, which callers must filter out first.
TextArray& kolom(Tabel tabel, Veld veld) {
    const bool standaard = tabel == Tabel::Standaard;
    switch (veld) {
        case Veld::Code:
            return standaard ? sStandaardCode : sStuurCode;
        case Veld::Gegevens:
            return standaard ? sStandaardGegevens : sStuurGegevens;
        case Veld::Banknaam:
            return standaard ? sStandaardBanknaam : sStuurBanknaam;
        default:
            return standaard ? sStandaardHerkenning : sStuurHerkenning;
    }
}

// Applies one correction to the first row that carries the sought rule. When the rule is not found
// or cannot be decoded, nothing changes.
void pasToe(const Correctie& c) {
    const auto zoek = TekstUitNotatie(c.zoek);
    if (!zoek) return;
    const int rij =
        c.tabel == Tabel::Standaard ? iZoekStandaardHerkenning(*zoek) : iZoekGebruikersHerkenning(*zoek);
    if (rij <= 0) return;
    // Each listed field must still hold the expected value. One difference, such as a text the
    // user edited, leaves the whole row alone.
    for (const Wijziging& w : c.alsNog) {
        if (w.veld == Veld::Geen) break;
        const auto waarde = NieuweWaarde(w);
        if (!waarde || kolom(c.tabel, w.veld)[rij] != *waarde) return;
    }
    // All values go to the row found, also after the first of them replaced the rule it was found by.
    for (const Wijziging& w : c.velden) {
        if (w.veld == Veld::Geen) break;
        if (const auto waarde = NieuweWaarde(w)) kolom(c.tabel, w.veld).set(rij, *waarde);
    }
}

// A copy of the settings file beside it, under a name that no file has yet.
bool maakReservekopie(const QString& bestand, QString& kopie, Melding::Waarde& fout) {
    const QString basis =
        bestand + u'.' + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    kopie = basis + QStringLiteral(".bak");
    // Tries the plain name first, then "-2", "-3" and so on, for a second copy within the same
    // second.
    for (int n = 2; platform::entryAt(kopie) != platform::Entry::None; ++n)
        kopie = basis + u'-' + QString::number(n) + QStringLiteral(".bak");
    platform::Opened gevonden;
    const std::optional<QByteArray> inhoud = platform::readRegular(bestand, &gevonden);
    if (inhoud && platform::writeRegular(kopie, *inhoud, platform::Replace::Nothing, &gevonden)) return true;
    // Without `inhoud` the read failed and the reason concerns the settings file; with it the
    // write failed and the reason concerns the copy.
    fout = Melding::wTekst(u"[FOUT]", 1031,
                           {{u"[BESTAND]", Melding::sPad(bestand)}, wReden(u"[FOUT]", inhoud ? kopie : bestand, gevonden)});
    // `melding` mentions a backup whenever this name is filled, so it must not name a copy that
    // was not made.
    kopie.clear();
    return false;
}

// The accounts move into the database, and the settings file is written into the settings folder
// with [Algemeen] only and read back.
bool stapNaar200(const Mappen& mappen, Verslag& verslag, Melding::Waarde& fout) {
    // Has to come first: the accounts are read from the settings in memory, which the reload at
    // the end replaces. An account that cannot be moved does not stop the step.
    verslag.nietOvergezet += MigreerRekeningen();

    if (!QDir(mappen.sAppMap).exists()) platform::makePrivateFolder(mappen.sAppMap);
    const QString map = mappen.sKlantmap.isEmpty()
                            ? mappen.sAppMap
                            : QDir::cleanPath(QDir::fromNativeSeparators(mappen.sKlantmap));
    const QString bestand = QDir(map).filePath(kInstellingenbestand);

    // The rewrite drops every section but [Algemeen]: keep what was on disk.
    if (platform::entryAt(bestand) != platform::Entry::None && !maakReservekopie(bestand, verslag.sReservekopie, fout)) return false;

    // Set before the save, so that the file written below already carries the new version.
    if (!INIschrijf(kVersie, 1, QStringLiteral("2.00"), false)) {
        fout = Melding::wTekst(u"[FOUT]", 373, {{u"[SLEUTEL]", QStringLiteral("VERSIE")}, {u"[MAX]", QString::number(kMaxINIregels + 1)}});
        return false;
    }
    if (Melding::Waarde reden{u"[FOUT]", {}}; !INIbewaren(bestand, nullptr, &reden)) {
        fout = Melding::wTekst(u"[FOUT]", 407, {{u"[BESTAND]", Melding::sPad(bestand)}, reden});
        // Not done: the next start runs this step again.
        INIschrijf(kVersie, 1, QStringLiteral("1.29"), false);
        return false;
    }
    // Brings memory in line with the rewritten file, so the old account lines do not linger there.
    INIladen(QDir::toNativeSeparators(bestand));
    return true;
}

// The version is written after the step's changes, so a step that fails is not recorded as done.
bool voerStapUit(int k, const Mappen& mappen, Verslag& verslag, Melding::Waarde& fout) {
    const QString naar = QString::fromLatin1(kStappen[k]);
    // Gives the account lines their fifth part, the currency, which `MigreerRekeningen` requires
    // at the step to 2.00.
    if (naar == QLatin1String("1.05")) VoegValutaToe();
    // Runs in list order, so a later correction for the same version sees what an earlier one
    // wrote.
    for (const Correctie& c : Correcties())
        if (naar == QLatin1String(c.versie)) pasToe(c);
    // This step records its version itself, because the version has to be in the file it saves.
    if (naar == QLatin1String("2.00")) return stapNaar200(mappen, verslag, fout);
    if (!INIschrijf(kVersie, 1, naar, false)) {
        fout = Melding::wTekst(u"[FOUT]", 373, {{u"[SLEUTEL]", QStringLiteral("VERSIE")}, {u"[MAX]", QString::number(kMaxINIregels + 1)}});
        return false;
    }
    return true;
}

// The reason a run stopped: as a value with its halves, and as a text.
void zetFout(Verslag& v, const Melding::Waarde& fout) {
    v.wFout = fout;
    // A batch run gives both languages as "nl / en"; a value without a Dutch half falls back to
    // its plain text.
    v.sFout = Conversie::bBatchModus && !fout.nl.isEmpty() ? fout.nl + QStringLiteral(" / ") + fout.en : fout.tekst;
}

// Returns an empty text when there is nothing to tell, which the caller uses to decide whether to
// show a message.
QString melding(const Verslag& v) {
    QStringList delen;
    if (!v.sFout.isEmpty())
        delen << Melding::sTekst(397, {v.wFout});
    if (!v.nietOvergezet.isEmpty()) {
        QString tekst = Melding::sTekst(398) + u'\n' + v.nietOvergezet.join(u'\n');
        if (!v.sReservekopie.isEmpty())
            tekst += u'\n' + Melding::sTekst(399, {{u"[BESTAND]", Melding::sPad(v.sReservekopie)}});
        delen << tekst;
    }
    if (v.iGeenRuimte > 0)
        delen << Melding::sTekst(455, {{u"[MAX]", QString::number(kMaxBankdefinities)},
                                       {u"[AANTAL]", QString::number(v.iGeenRuimte)}});
    return delen.join(QStringLiteral("\n\n"));
}

}  // namespace

int iZoekStandaardHerkenning(const QString& sHerkenning) {
    if (sHerkenning.isEmpty()) return 0;  // would find an unused row
    // Searches to the upper bound, since the built-in rows have gaps and an empty row does not
    // mark the end.
    for (qsizetype i = 1; i <= sStandaardHerkenning.ubound(); ++i)
        if (sStandaardHerkenning[i] == sHerkenning) return int(i);
    return 0;
}

int iZoekGebruikersHerkenning(const QString& sHerkenning) {
    for (int i = 1; i <= iAantalStuurcodes; ++i)
        if (sStuurHerkenning[i] == sHerkenning) return i;
    return 0;
}

void VoegValutaToe() {
    for (const QString& sleutel : sINIsleutels(2).split(u'|')) {
        // Splitting an empty key list still yields one empty piece, which must not become a
        // settings line.
        if (sleutel.isEmpty()) continue;
        // "100|x|a|b" becomes "100|x|a|b|EUR". A second run would append the currency again, so
        // this belongs to a single version step.
        INIschrijf(sleutel, 2, sINIlees(sleutel, 2) + QStringLiteral("|EUR"), false);
    }
}

QStringList MigreerRekeningen() {
    QStringList nietOvergezet;
    // One object serves all accounts, so each of its fields must be set anew before every store.
    BankAccDetails rekening;
    for (const QString& sleutel : sINIsleutels(2).split(u'|')) {
        if (sleutel.isEmpty()) continue;
        const QStringList delen = sINIlees(sleutel, 2).split(u'|');
        const auto overslaan = [&](const QString& reden) {
            nietOvergezet << sleutel + QStringLiteral(": ") + reden;
        };
        // Extra parts are accepted and ignored; only a missing one is refused.
        if (delen.size() < 5) {
            overslaan(QStringLiteral("de waarde heeft geen vijf delen"));
            continue;
        }
        const QString saldo = delen[0].trimmed();
        double dSaldo = 0.0;
        // An empty balance counts as 0. Otherwise the parsed amount is in cents, so 1234 is stored
        // as 12.34.
        if (!saldo.isEmpty()) {
            const std::optional<Geld::Centen> centen = Geld::iRegelbedrag(saldo);
            const bool ok = centen.has_value();
            dSaldo = ok ? double(*centen) / 100 : 0.0;
            if (!ok || !std::isfinite(dSaldo)) {
                overslaan(QStringLiteral("het saldo \"%1\" is geen getal").arg(delen[0]));
                continue;
            }
        }
        // The currency is not trimmed: " EUR" has four characters and is refused.
        if (delen[4].size() != 3) {
            overslaan(QStringLiteral("de valuta \"%1\" is geen code van drie tekens").arg(delen[4]));
            continue;
        }
        rekening.Bankrekening = sleutel;
        rekening.Saldo = dSaldo;
        rekening.Opties = delen[1];
        rekening.Begindatum = delen[2];
        rekening.Einddatum = delen[3];
        rekening.Valuta = delen[4];
        if (!rekening.ADDBank())
            overslaan(QStringLiteral("de instellingendatabase kon niet worden bijgewerkt"));
    }
    return nietOvergezet;
}

int VoegStandaardToe(int* geenRuimte, const QSet<QString>& verwijderd) {
    int n = std::max(iAantalStuurcodes, 0);
    // The lower of the program's limit and the array's own size, so a write never passes the end
    // of the table.
    const int ruimte = int(std::min<qsizetype>(kMaxBankdefinities, sStuurHerkenning.ubound()));
    QSet<QString> aanwezig;
    for (int j = 1; j <= n; ++j) aanwezig.insert(sStuurHerkenning[j]);

    int toegevoegd = 0;
    int teVeel = 0;
    for (qsizetype i = 1; i <= sStandaardHerkenning.ubound(); ++i) {
        const QString& herkenning = sStandaardHerkenning[i];
        // Skips unused rows, rules the user already has and rules the user deleted.
        if (herkenning.isEmpty() || aanwezig.contains(herkenning) || verwijderd.contains(herkenning)) continue;
        // Keeps looping when the table is full, to count what is left out. With room for 1000
        // rows, 998 in use and three new rules, two are appended and `teVeel` becomes 1.
        if (n >= ruimte) {
            ++teVeel;
            aanwezig.insert(herkenning);  // counts a rule once, like an append would
            continue;
        }
        // Rows count from 1, so `n` is raised first and then names the row to fill.
        ++n;
        sStuurHerkenning.set(n, herkenning);
        sStuurGegevens.set(n, sStandaardGegevens[i]);
        sStuurCode.set(n, sStandaardCode[i]);
        sStuurBanknaam.set(n, sStandaardBanknaam[i]);
        aanwezig.insert(herkenning);
        ++toegevoegd;
    }
    iAantalStuurcodes = n;
    if (teVeel > 0)
        ErrorLog::AddError(Melding::sTekst(
            1009, {{u"[MAX]", QString::number(kMaxBankdefinities)}, {u"[AANTAL]", QString::number(teVeel)}}));
    if (geenRuimte) *geenRuimte = teVeel;
    return toegevoegd;
}

// Failures are returned in the report instead of thrown: standard exceptions from the run are
// caught and turned into its error text.
Verslag UpgradeInstellingen(const Mappen& opgegeven) {
    Verslag verslag;
    // The host may run an event loop while it shows a message; a menu command must not start a second
    // run in the middle of this one.
    static bool bBezig = false;
    if (bBezig) {
        zetFout(verslag, Melding::wTekst(u"[FOUT]", 356));
        return verslag;
    }
    // Clears the flag on each way out, exceptions included. It is created after the check above,
    // so a refused call does not clear the flag of the run still going.
    struct Vlag {
        bool& b;
        explicit Vlag(bool& v) : b(v) { b = true; }
        ~Vlag() { b = false; }
    } bezig(bBezig);

    Mappen mappen = opgegeven;
    if (mappen.sAppMap.isEmpty()) mappen.sAppMap = platform::settingsFolder();
    const QString doel = sProgrammaVersie.isEmpty() ? QString::fromLatin1(kLaatsteVersie) : sProgrammaVersie;

    try {
        QString versie = leesVersie();
        verslag.sBeginVersie = versie;
        // Versions compare as text, which works because the digits line up: "1.29" sorts before
        // "2.00". An unpadded "1.5" would sort after "1.12", hence the padding in `leesVersie`.
        // Settings without a version get no UPDATEFROM.
        if (!versie.isEmpty() && QString::compare(doel, versie) > 0)
            INIschrijf(kUpdateFrom, 1, versie, false);

        // Without the whole stored table the corrections of the user's rows would be lost with their
        // version, and a save would drop the rows not loaded.
        if (!LeesCodes()) {
            zetFout(verslag, Melding::wTekst(u"[FOUT]", 427));
            return verslag;
        }
        // Must precede the steps, as some corrections look up and change built-in rows.
        if (!VulStandaardStuurcodes()) {
            zetFout(verslag, Melding::wTekst(u"[FOUT]", 431));
            host().message(melding(verslag));
            return verslag;
        }

        // Settings at or beyond the target version skip the loop but still get the merge and the
        // save.
        while (QString::compare(versie, doel) < 0) {
            const int k = stapVoor(versie);
            if (k < 0) break;  // a version no step knows: leave it as it is
            Melding::Waarde fout{u"[FOUT]", {}};
            if (!voerStapUit(k, mappen, verslag, fout)) {
                zetFout(verslag, Melding::wTekst(u"[FOUT]", 450, {{u"[VERSIE]", QString::fromLatin1(kStappen[k])}, fout}));
                host().message(melding(verslag));
                return verslag;
            }
            versie = QString::fromLatin1(kStappen[k]);
            verslag.stappen << versie;
        }

        // Follows the corrections on purpose: a user's rule that a step has just rewritten to the
        // built-in text now counts as present and is not appended a second time.
        verslag.iToegevoegd = VoegStandaardToe(&verslag.iGeenRuimte, LeesVerwijderdeHerkenningen());
        // BewaarCodes reports its own database errors.
        const bool bOpgeslagen = BewaarCodes();
        // Composed before a save failure is added to the report, so the message does not repeat
        // what was already reported.
        const QString tekst = melding(verslag);
        if (!tekst.isEmpty()) host().message(tekst);
        if (!bOpgeslagen) zetFout(verslag, Melding::wTekst(u"[FOUT]", 453));
    } catch (const std::exception& e) {
        zetFout(verslag, {u"[FOUT]", QString::fromUtf8(e.what())});
        host().message(melding(verslag));
    }
    // Only a stop or a failed save counts as failure. Accounts not moved and definitions without
    // room are reported, yet leave this true.
    verslag.bGelukt = verslag.sFout.isEmpty();
    return verslag;
}

}  // namespace Upgrade
