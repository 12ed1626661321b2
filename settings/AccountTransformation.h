#pragma once

#include <QString>

#include <vector>

// The account-number transformation table TransformatieIBAN and its switch TRANSFORM.
namespace Conversie {

struct Transformatie {
    QString sOud;    // the account number as bank files give it
    QString sNieuw;  // the number that replaces it
    bool operator==(const Transformatie&) const = default;
};

// How a change of the table ended. sMelding is the message for the user: a fixed Dutch lead-in
// followed by the database's own message; empty for Gelukt and LegeInvoer.
struct TransformatieUitkomst {
    enum Soort { Gelukt, GeenVerbinding, LegeInvoer, OphalenMislukt, VerwijderenMislukt, BewerkingMislukt };
    Soort soort = Gelukt;
    QString sMelding;
    bool gelukt() const { return soort == Gelukt; }
};

// Whether the transformation is on: TRANSFORM of [Algemeen] equals "true", letter case ignored.
bool bTransformatieAan();
// Writes TRANSFORM as "true" or "false" into the settings held in memory.
void ZetTransformatie(bool bAan);

// Every row, in ascending byte order of the old number (digits before capitals before small
// letters; "10" before "9"). On failure `rijen` is left as it was.
TransformatieUitkomst LeesTransformaties(std::vector<Transformatie>& rijen);
// Makes the row of the old number (both texts trimmed) the only one for it, all or nothing. The
// database is opened before the texts are looked at; either text empty after trimming gives
// LegeInvoer and changes nothing.
TransformatieUitkomst BewaarTransformatie(const QString& sOud, const QString& sNieuw);
// Deletes every row of the old number, taken exactly as given.
TransformatieUitkomst VerwijderTransformatie(const QString& sOud);

}  // namespace Conversie
