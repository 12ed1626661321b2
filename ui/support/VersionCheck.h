#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Whether the maker has published a newer version: the version file on the update server holds
// the published version, a bar "|" and the release notes, in which "/n" stands for a line break.
namespace Conversie {

struct Versie {
    int hoofd = 0;
    int sub = 0;  // "2.1" is 2.01: the digits after the point read as one number
    auto operator<=>(const Versie&) const = default;
};

// A version text of digits, a point and one or two digits ("2.09", "10.00"); nothing otherwise.
std::optional<Versie> leesVersie(const QString& tekst);

struct VersieAntwoord {
    bool nieuwer = false;
    bool heeftNotities = false;  // the file has a bar; the notes may still be empty
    QString notities;            // with CR LF for every "/n"
    QString reden;               // why the answer says nothing new, for the log
};

// Judges one answer of the update server against the own version: only an HTTP 200 whose version
// part reads as a version, compared by its numbers, can announce a newer version.
VersieAntwoord beoordeelVersieAntwoord(int status, const QByteArray& body, const QString& eigenVersie);

inline constexpr int kVersieDeadlineMs = 10000;
inline constexpr qint64 kVersieMaxBytes = 64 * 1024;

// Asks the update server (setting UPDATESERVER) for the version file. False when a newer version
// than sProgrammaVersie is published; `notities` then gets its notes when the file has any. True
// (no news) when the version is not newer and when anything fails: no answer within the deadline,
// another status than 200, a body over 64 KiB or a version that does not read. The reason goes to
// the log only.
bool bVersieActueel(QString* notities, int deadlineMs = kVersieDeadlineMs);

}  // namespace Conversie
