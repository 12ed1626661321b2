#pragma once

#include "core/BoundedArray.h"

#include <QString>
#include <QStringView>

#include <initializer_list>

namespace Conversie {

// The Dutch and English interface texts by number, loaded beside sTaalTeksten: batch mode gives
// every reason in both, whatever the interface language.
extern TextArray sTaalTekstenNL;
extern TextArray sTaalTekstenEN;

}  // namespace Conversie

namespace Melding {

// The program's own messages from 1000 on, in tables of their own beside the interface texts.
inline constexpr int kEersteMelding = 1000;
inline constexpr int kLaatsteMelding = 1999;

// Stores text `nummer` of either range as the language database gives it: in the interface
// language, in Dutch and in English. A number outside both ranges is left out (false).
bool bZetTekst(int nummer, const QString& taal, const QString& nl, const QString& en);

// A value for a placeholder of a message text, such as {u"[MAP]", folder}.
struct Waarde {
    QStringView naam;
    QString tekst;
    // A value that is itself a message: its Dutch and English text, one for each half in batch mode.
    QString nl = {};
    QString en = {};
};

// Message `nummer` as the value `naam` of another message.
Waarde wTekst(QStringView naam, int nummer, std::initializer_list<Waarde> waarden = {});

// The system's reason for error number `errnum` (errno) as the value `naam` of a message: the C
// library's own text in the interface language, in Dutch and in English, where this machine has
// the language's locale (text 1277 names it), and else as the C library gives it.
Waarde wSysteemReden(QStringView naam, int errnum);
// The same as one text: in the interface language.
QString sSysteemReden(int errnum);

// The text with every placeholder of `waarden` replaced in one pass: a value that holds a
// placeholder name is not filled in again.
QString sVulIn(const QString& sjabloon, std::initializer_list<Waarde> waarden);

// Message `nummer` of the interface texts with its values: in the window in the interface
// language; in batch mode the Dutch text, " / " and the English text. A number without text in a
// language gives "[nummer]" and the values, so a value never goes unseen.
QString sTekst(int nummer, std::initializer_list<Waarde> waarden = {});
// The same for a text without values, with `reserve` where the language database has none.
QString sTekstOf(int nummer, const QString& reserve);

// A path or a value as it goes into a message: control characters written out (\n, \t, \x1b), so
// a name that holds a line break reads as one name.
QString sZichtbaar(QStringView tekst);
// sZichtbaar of a path in the platform's own separators.
QString sPad(const QString& pad);

}  // namespace Melding
