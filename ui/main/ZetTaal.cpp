#include "ui/main/ZetTaal.h"

#include "core/Conversie.h"
#include "core/StatementHeader.h"
#include "settings/Language.h"
#include "ui/main/Hoofdscherm.h"
#include "ui/main/MenuTable.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QLabel>
#include <QPushButton>

namespace {

enum class Wat { Tekst, Tooltip };

// The control texts that follow the language; the save button's caption follows the output type.
const struct {
    const char* control;
    Wat wat;
    int nummer;
} kControlTeksten[] = {
    {"Bimpselectbestand", Wat::Tekst, 200},   {"Label3", Wat::Tekst, 202},
    {"Label4", Wat::Tekst, 203},              {"CBmaand", Wat::Tekst, 204},
    {"CBdag", Wat::Tekst, 311},               {"CBReparatie", Wat::Tekst, 205},
    {"CBnietIBAN", Wat::Tekst, 207},          {"CBtegenboeken", Wat::Tekst, 183},
    {"CBconverteervaluta", Wat::Tekst, 210},  {"CBmanueel", Wat::Tekst, 215},
    {"CBomsManagement", Wat::Tekst, 216},     {"butToonTrans", Wat::Tekst, 230},
    {"CBfiltOMSCH", Wat::Tekst, 208},         {"PBfilteraanpassen", Wat::Tekst, 209},
    {"LBstap01", Wat::Tekst, 60},             {"LBstap02", Wat::Tekst, 61},
    {"LBstap03", Wat::Tekst, 62},             {"TBbeginsaldo", Wat::Tooltip, 135},
    {"TBeindsaldo", Wat::Tooltip, 136},       {"CBReparatie", Wat::Tooltip, 137},
    {"BBtaal", Wat::Tooltip, 138},            {"CBmaand", Wat::Tooltip, 139},
    {"CBnietIBAN", Wat::Tooltip, 140},        {"CBtegenboeken", Wat::Tooltip, 141},
    {"CBconverteervaluta", Wat::Tooltip, 142}, {"CBmanueel", Wat::Tooltip, 143},
    {"CBomsManagement", Wat::Tooltip, 144},   {"CBfiltOMSCH", Wat::Tooltip, 145},
};

// Qt's own texts (the file dialogs' "Look in", "Cancel" ...) in the interface language, from the
// translations installed with Qt; English is the language Qt is written in.
// Every change tells all windows (LanguageChange), so the one in use is not installed again.
void zetQtTeksten(const QString& taalCode) {
    static QTranslator vertaler;
    static QString geladen = QStringLiteral("en");
    const QString taal = taalCode.toLower();
    if (taal == geladen) return;
    QCoreApplication::removeTranslator(&vertaler);
    geladen = QStringLiteral("en");
    if (taal == u"en") return;
    if (vertaler.load(QStringLiteral("qtbase_") + taal, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(&vertaler))
        geladen = taal;
}

// Dates and month and day names of Qt's own dialogs (the file dialog, a calendar) in the interface
// language; English in its British form, day before month as in the other three.
void zetLocale(const QString& taalCode) {
    static const struct {
        const char* code;
        QLocale::Language taal;
        QLocale::Territory land;
    } kLocales[] = {{"NL", QLocale::Dutch, QLocale::Netherlands},
                    {"EN", QLocale::English, QLocale::UnitedKingdom},
                    {"DE", QLocale::German, QLocale::Germany},
                    {"FR", QLocale::French, QLocale::France}};
    for (const auto& l : kLocales)
        if (taalCode == QLatin1String(l.code)) {
            if (QLocale() != QLocale(l.taal, l.land)) QLocale::setDefault(QLocale(l.taal, l.land));
            return;
        }
}

// The texts the progress line under the file name ends with after a file was recognised ("ING
// bestand herkend"): at a change of language that end is drawn again in the new one.
constexpr int kVoortgangTeksten[] = {153, 159};

QString sVoortgangInNieuweTaal(const QString& regel, const QStringList& oud) {
    for (qsizetype i = 0; i < oud.size(); ++i) {
        if (oud[i].isEmpty() || !regel.endsWith(oud[i])) continue;
        return regel.chopped(oud[i].size()) + Conversie::sTaalTeksten[kVoortgangTeksten[i]];
    }
    return regel;
}

void zetTekst(QWidget* w, const QString& tekst) {
    if (auto* knop = qobject_cast<QAbstractButton*>(w))
        knop->setText(tekst);
    else if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(tekst);
}

}  // namespace

void ZetTaalOp(Hoofdscherm& venster) {
    using namespace Conversie;
    QStringList oudeVoortgang;
    for (const int nummer : kVoortgangTeksten) oudeVoortgang << sTaalTeksten[nummer];
    if (!LaadTaalTeksten(sTaalCode)) return;
    zetQtTeksten(sTaalCode);
    zetLocale(sTaalCode);

    venster.setUpdatesEnabled(false);
    for (const MenuTabel::Rij& rij : MenuTabel::kRijen) {
        if (rij.tekstnummer < 0) continue;
        if (QAction* item = venster.menuItem(QString::fromLatin1(rij.naam)))
            item->setText(sTaalTeksten[rij.tekstnummer]);
    }

    for (const auto& t : kControlTeksten) {
        QWidget* w = venster.findChild<QWidget*>(QString::fromLatin1(t.control));
        if (!w) continue;
        if (t.wat == Wat::Tooltip)
            w->setToolTip(sTaalTeksten[t.nummer]);
        else
            zetTekst(w, sTaalTeksten[t.nummer]);
    }
    venster.Label1()->setText(sTaalTeksten[1] + u':');
    venster.LBvoortgang()->setText(sVoortgangInNieuweTaal(venster.LBvoortgang()->text(), oudeVoortgang));
    venster.ButOpslaanAls()->setText(sTaalTeksten[iMT940soort == 99 ? 310 : 201]);
    venster.setUpdatesEnabled(true);
}

namespace Conversie {

void ZetTaal() { ZetTaalOp(*Hoofdscherm::ImplicitInstance()); }

}  // namespace Conversie
