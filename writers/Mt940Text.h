#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Amounts, cleaning and line cutting of the MT940 writer.
namespace Mt940 {

// Width of the amount field of balance lines and statement lines.
inline constexpr int kBedragBreedte = 15;

// "0" in front up to `breedte` characters; a longer text is left whole.
QString nullenVoor(const QString& tekst, int breedte);
QString nullenVoor(qint64 getal, int breedte);

// Every control character (C0, DEL, C1; so also TAB, CR and LF) as a blank.
QString zonderBesturing(const QString& tekst);
// "/" as "*"; with `ookDubbelepunt` then ":" as ".".
QString schuinVrij(const QString& tekst, bool ookDubbelepunt = false);

// The first or last n characters, never cutting a surrogate pair in two.
QString links(const QString& tekst, qsizetype n);
QString rechts(const QString& tekst, qsizetype n);

// A line that does not begin with a tag: a first ":", "-" or "{" (which a reader would take for a
// tag, a message end or a block) becomes a blank.
QString alsVervolgregel(QString regel);

// Lines written as UTF-8 at the end of a byte buffer, each ended by CR LF.
class Regels {
  public:
    explicit Regels(QByteArray& buffer) : buffer_(buffer) {}

    void regel(QStringView r);
    void regel(const QString& r) { regel(QStringView(r)); }
    // A line that does not begin with a tag, as alsVervolgregel() makes it.
    void vervolgregel(QStringView r);
    // ":86:" and then `r`, as one line.
    void informatieregel(QStringView r);

  private:
    QByteArray& buffer_;
};

// An information text as lines of at most 65 characters. With `tagHerhalen` the lines after the
// first carry ":86:" and 61 characters. With `zonderTag` the first line is not a tag line either.
void splitsInformatie(Regels& uit, QStringView tekst, bool tagHerhalen, bool zonderTag);

}  // namespace Mt940
