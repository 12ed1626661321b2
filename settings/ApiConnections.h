#pragma once

#include <QList>
#include <QString>

#include <functional>

// The stored connections to accounting services: table APIconnecties of the settings database.
// The API keys and tokens live only there. Every operation opens its own connection and binds
// every value.
namespace Conversie {

// One row. ApiType is "Moneybird" or "Exact Online"; for Moneybird the token is the API key and
// the refresh token and expiry are empty.
struct ApiVerbinding {
    qint64 iRowID = 0;
    QString sConnectionName;
    QString sAPItype;
    QString sToken;    // AccesToken
    QString sRefresh;  // RefreshToken
    QString sExpire;   // ExpireDateTime
};

// What the connection list shows of a row.
struct ApiVerbindingRij {
    qint64 iRowID = 0;
    QString sConnectionName;
    QString sAPItype;
};

// The outcome of one operation on the table.
struct ApiDbUitkomst {
    enum Soort { Gelukt, GeenDatabase, DatabaseFout, NietGevonden };
    Soort soort = Gelukt;
    QString sFout;  // the database's message, for DatabaseFout

    bool ok() const { return soort == Gelukt; }
    // The message for a failure: the fixed text for a database that did not open, else the
    // lead-in (ending in ": ") followed by the database's message.
    QString melding(const QString& sInleiding) const;
};

// Every connection, ordered by name as the database compares texts (upper case before lower
// case). After a failure `rijen` holds the rows read before it.
ApiDbUitkomst LeesApiVerbindingen(QList<ApiVerbindingRij>& rijen);

// The row with that rowid; NietGevonden when there is none. `verbinding` is only changed on success.
ApiDbUitkomst LaadApiVerbinding(qint64 iRowID, ApiVerbinding& verbinding);

// Writes type, name and the three credentials back into row v.iRowID (no row: nothing changes).
ApiDbUitkomst BewaarApiVerbinding(const ApiVerbinding& v);

ApiDbUitkomst VerwijderApiVerbinding(qint64 iRowID);

// The name itself when no row carries it, else the name followed by " (1)", " (2)", ... : the
// first that no row carries, whatever its service.
QString sVrijeVerbindingsnaam(const QString& sNaam, const std::function<bool(const QString&)>& bBezet);

// Adds v as a new row under a free name (the name given and a counter when it is taken);
// `sOpgeslagenNaam` receives the name stored.
ApiDbUitkomst VoegApiVerbindingToe(const ApiVerbinding& v, QString* sOpgeslagenNaam = nullptr);

// Moves an old single Moneybird key into a connection "Moneybird_beta" and empties tag APITOKEN
// of table Algemeen in the same transaction: the key is never gone from both places.
ApiDbUitkomst VerplaatsBetaSleutel(const QString& sToken);

}  // namespace Conversie
