#pragma once

#include "core/Meldingen.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The settings file "kastrel.ini", held as a whole in Conversie::sINIregels (lines 0 to
// Conversie::iINIlaatsteRegel). Every line carries its section digit in front: "0" before the first
// header, "1" [Algemeen], "2" [Rekeningen], "3" [Stuurcodes], "9" a deleted line.
//
// A line holds key K of section S when it begins with S + K + "=", letter case ignored; the first
// such line counts. Lookups go through an index kept next to the table, so the table must only be
// changed through these functions (or Conversie::ResetState).
namespace Conversie {

// Loads the file at the native path sPad (see sINItekst for its encoding; CR LF, LF or CR line ends).
// A file that is missing or cannot be read changes nothing. False, after one message, when the file
// has more lines than the table holds: the lines that fit are loaded. A file that is no text in any
// of the encodings is not loaded: the table stays as it was, *bOnleesbaar is set and the message
// names the file (its settings must not be written back without its lines).
bool INIladen(const QString& sPad, bool* bOnleesbaar = nullptr);
// The same for the bytes of a settings file; sPad names it in the message.
bool INIladenUitBytes(const QByteArray& bytes, const QString& sPad, bool* bOnleesbaar = nullptr);
// The bytes of the settings file at the native path sPad; nothing when it is missing or cannot be read.
std::optional<QByteArray> INIbestand(const QString& sPad);
// The text of a settings file's bytes. A UTF-8, UTF-16 LE or UTF-16 BE byte-order mark decides;
// without one the bytes are UTF-8, or UTF-16 when they hold NUL bytes in alternate places (LE when
// those fall on the odd bytes, BE on the even ones), as a file saved in UTF-16 without a mark does.
// Nothing when the bytes are not valid in that encoding or hold a NUL character: no text is made
// with characters guessed or lost.
std::optional<QString> sINItekst(const QByteArray& bytes);

// The value of a key, "" when absent.
QString sINIlees(const QString& sSleutel, int iSectie);
// The same in the bytes of a settings file, without loading them.
QString sINIleesUit(const QByteArray& bytes, const QString& sSleutel, int iSectie);

// The keys of a section in line order, each followed by "|".
QString sINIsleutels(int iSectie);

// Replaces the first line of the key, or appends it after the last line in use. With bVerwijder the
// line is marked deleted instead (an absent key is left as it is). False, after one message naming
// the key, when an append does not fit in the table.
bool INIschrijf(const QString& sSleutel, int iSectie, const QString& sWaarde, bool bVerwijder);

// "[Algemeen]" and the section-1 lines as INIbewaren writes them.
QByteArray INIinhoud();

// Writes "[Algemeen]" and the section-1 lines (UTF-8, CR LF) to fBestand, replacing it only once the
// whole file is written. On failure the earlier file stays as it was, fout gets the message and
// reden the bare cause (as the value [FOUT] of a message).
bool INIbewaren(const QString& fBestand, QString* fout = nullptr, Melding::Waarde* reden = nullptr);

// Writes the start-up defaults of [Algemeen] for the keys that are empty or absent. False when one of
// them did not fit (see INIschrijf).
bool INIstandaarden();

}  // namespace Conversie
