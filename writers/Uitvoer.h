#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

// What the statement writers share: the output file, the names of split files and the report of a
// write that stopped.
namespace Exportformaten {

// Why a writer stopped; `nummer` is the file error's number, 0 for anything else.
struct Fout {
    QString tekst;
    int nummer = 0;
};

// A reason in Dutch and English, "nl / en".
Fout fout(const QString& nl, const QString& en);

// How the lines go to disk.
enum class Codering {
    Utf8,
    Windows1252,  // a character code page 1252 lacks becomes "?"
};

QByteArray alsWindows1252(const QString& tekst);

// One output file, written through a temporary file that replaces the target only when complete.
// Every failure throws a Fout that names the file.
class Uitvoer {
  public:
    explicit Uitvoer(const QString& pad, Codering codering = Codering::Utf8);

    void open();
    // One line, ended by CR LF.
    void regel(const QString& r);
    // The end-of-file character of MT940 dialect 10, right after the last line end.
    void eindteken();
    // Puts the complete file in place.
    void sluit();

  private:
    static constexpr qsizetype kBuffer = 1 << 15;

    void leeg();
    Fout bestandsfout() const;

    QSaveFile f_;
    Codering codering_;
    QString tekst_;
};

// The file of one period of a split output: the period after the name, before the extension
// ("bank.cod" with 240315 gives "bankY24M03.cod", with `dag` "bankY24M03D15.cod"; a name without
// extension gets the period at its end).
QString periodePad(const QString& pad, const QString& datum, bool dag);

// The report of a write that stopped, in the error log: the heading `kop` ("MT940 / 5"), the
// reason and the row being handled (0 for none). Sets ErrorLog::bFoutGelogd.
void meldFout(const QString& kop, const Fout& f, int rij);

}  // namespace Exportformaten
