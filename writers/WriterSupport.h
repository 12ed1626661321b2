#pragma once

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "core/Inhoudsdigest.h"
#include "core/Meldingen.h"

namespace platform {
class BackgroundSync;
}

// What the statement writers share: amounts in cents, the output file, split file names and the
// report of a write that failed.
namespace Exportformaten {

// Why a writer stopped; `nummer` is the file error's number, 0 for anything else.
struct Schrijffout {
    QString tekst;
    int nummer = 0;
};

// Reason `nummer` of the interface texts with its values (Melding::sTekst), as the error log
// carries it.
Schrijffout schrijffout(int nummer, std::initializer_list<Melding::Waarde> waarden = {});

// The currency as written: trimmed and upper-cased; throws unless that is three letters A-Z.
QString isoValuta(const QString& valuta);
// A balance text (decimal comma, optional "-"; Geld::iStriktBedrag) in cents, 0 when blank; throws
// for anything else. `eind` names it the closing balance in the report, else the opening balance.
qint64 saldoCenten(const QString& tekst, bool eind);
// The balance check of every writer: a closing balance given (sSaldo, none when blank) is the
// opening balance `begin` plus `som`, the sum of the rows' signed cents (Conversie::rijBedrag).
// Throws 1110 naming all three otherwise.
void controleerEindsaldo(qint64 begin, qint64 som);
// Throws unless n transactions fit the transaction table.
void controleerAantal(int n);

// Row r of the transaction table as every writer takes it: a booking date yymmdd, a value date
// yymmdd or none, the mark "D" or "C" (either case) and an amount (Geld::iStriktBedrag), as
// Conversie::rijfout checks it. Throws naming what is wrong; gives the amount in cents, not below zero.
qint64 rijCenten(int r);

// One output file, written through a temporary file that replaces the target only when sluit()
// succeeds; dropped unfinished, it leaves an earlier file of that name as it was. During a
// publication (settings/Publicatie.h) the complete, synced file waits under its pending name until
// the run's settings are committed.
class Uitvoerbestand {
  public:
    explicit Uitvoerbestand(const QString& pad);
    ~Uitvoerbestand();
    Uitvoerbestand(const Uitvoerbestand&) = delete;
    Uitvoerbestand& operator=(const Uitvoerbestand&) = delete;

    // The failures below throw Schrijffout.
    void open();
    // Bytes are collected here; vol() writes them out once there are enough.
    QByteArray& buffer() { return buffer_; }
    void vol() {
        if (buffer_.size() >= kBlok) leeg();
    }
    // A block a writer collected itself, written after what the buffer holds.
    void schrijf(QByteArrayView blok);
    void sluit();

  private:
    static constexpr qsizetype kBlok = 1 << 16;
    static constexpr qint64 kDeelSync = 8 << 20;

    void leeg();
    void schrijfAlles(QByteArrayView blok);
    void stopSync();
    Schrijffout bestandsfout() const;

    QString doel_;
    QString wachtend_;  // the pending file of a publication, "" otherwise
    bool klaar_ = false;
    QSaveFile f_;
    QFile w_;
    QByteArray buffer_;
    qint64 geschreven_ = 0;  // bytes written to the file so far
    qint64 aangeboden_ = 0;  // of those, the bytes a sync was asked for
    std::unique_ptr<platform::BackgroundSync> sync_;  // from the first part on
    Inhoudsdigest digest_;  // of the bytes written to a pending file, noted with it
};

// `getal` in decimal digits at `p`, with zeros before it up to `breedte` digits; gives the position
// after the last digit.
char* schrijfCijfers(char* p, quint64 getal, int breedte = 1);

// `tekst` as UTF-8 at the end of `uit` (as QString::toUtf8 gives it), without a temporary for ASCII.
void voegUtf8Toe(QByteArray& uit, QStringView tekst);

// The name of a month's (or with `perDag` a day's) file next to `basis`: its name without the
// suffix, then "Y" yy "M" mm ["D" dd] from the date yymmdd, then the suffix again.
QString splitsPad(const QString& basis, const QString& datum, bool perDag);

// The lines of a failed write in the error log (eight for a file error, which adds the advice about
// the file and its folder; six for anything else), with `kop` naming the format and its type
// ("MT940 / 5"); sets ErrorLog::bFoutGelogd. `rij` is the transaction being written, 0 for none;
// the log names it by the file line or sheet row it was read from (Conversie::iBronRegel), a row
// of no line by its place in the table.
void meldSchrijffout(const QString& kop, const Schrijffout& f, int rij);

// A writer's whole write: runs `werk` and gives true; when it throws, the failure goes to the error
// log (see meldSchrijffout) with the heading `kop` gives and the row `rij` holds at that moment,
// and the answer is false.
bool schrijfOfMeld(const std::function<QString()>& kop, const int& rij, const std::function<void()>& werk);

}  // namespace Exportformaten
