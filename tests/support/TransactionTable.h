#pragma once

#include "core/Conversie.h"
#include "core/Rij.h"

#include <QString>

#include <initializer_list>
#include <utility>
#include <vector>

// The transaction table filled from rows that a test writes as C strings: each test names which
// member of its row type goes into which column.
namespace testtabel {

// A column of the table; the amount and the mark are set through the table's own edit, which keeps
// the row's cents with them.
class Kolom {
  public:
    Kolom(TextArray* kolom) : tekst_(kolom) {}
    Kolom(const Conversie::Rijkolom<QString>* kolom) : bedrag_(kolom == &Conversie::sBedrag) {}
    void zet(int i, const QString& waarde) const {
        using namespace Conversie;
        if (tekst_)
            tekst_->set(i, waarde);
        else if (bedrag_)
            ZetBedragEnTeken(i, waarde, sDC[i]);
        else
            ZetBedragEnTeken(i, sBedrag[i], waarde);
    }

  private:
    TextArray* tekst_ = nullptr;
    bool bedrag_ = false;
};

template <class Rij>
using Kolommen = std::vector<std::pair<Kolom, const char* Rij::*>>;

// Row i of the table: every listed column gets the text of its member.
template <class Rij>
void zetRij(int i, const Rij& rij, const Kolommen<Rij>& kolommen) {
    for (const auto& [kolom, veld] : kolommen) kolom.zet(i, QString::fromUtf8(rij.*veld));
}

// One row after the last one.
template <class Rij>
void voegToe(const Rij& rij, const Kolommen<Rij>& kolommen) {
    zetRij(++Conversie::iAantalTransacties, rij, kolommen);
}

// The rows from row 1 on, and they are the whole table; rows past them keep what they held.
template <class Rij>
void zetTabel(std::initializer_list<Rij> rijen, const Kolommen<Rij>& kolommen) {
    int i = 0;
    for (const Rij& rij : rijen) zetRij(++i, rij, kolommen);
    Conversie::iAantalTransacties = i;
}

// Empties the used rows of the columns the writers read, and the row count.
inline void leeg() {
    using namespace Conversie;
    for (int i = 1; i <= iAantalTransacties; ++i) {
        for (TextArray* k : {&sNaam, &sOmschr, &sDatum, &sRenteDatum, &sCode, &sTegrek, &sEREF, &sKostenINFO})
            k->set(i, QString());
        ZetBedragEnTeken(i, QString(), QString());
    }
    iAantalTransacties = 0;
}

}  // namespace testtabel
