/*
 * Gives the tests of the bank definitions a value type for one row of four texts, with helpers
 * that read such a row from the built-in arrays, or read, write and append it in the user's
 * arrays. The four parallel arrays share one index, so a row is whole when all four hold its texts
 * at the same i.
 */
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "bankdefs/StandaardBankdefinities.h"
#include "bankdefs/UpgradeCorrecties.h"
#include "core/Conversie.h"

// A rule written as items: numbers for the characters of code 31 + n, texts in double quotes.
inline QString H(std::string_view notatie) {
    const auto tekst = Upgrade::TekstUitNotatie(notatie);
    // A notation that does not parse fails the test, but the caller goes on with an empty text.
    EXPECT_TRUE(tekst.has_value()) << notatie;
    return tekst.value_or(QString());
}

struct Definitie {
    QString herkenning, code, gegevens, banknaam;
    bool operator==(const Definitie&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Definitie& d) {
    return os << '{' << d.herkenning.toStdString() << " | " << d.code.toStdString() << " | "
              << d.gegevens.toStdString() << " | " << d.banknaam.toStdString() << '}';
}

inline Definitie standaardRij(int i) {
    using namespace Conversie;
    return {sStandaardHerkenning[i], sStandaardCode[i], sStandaardGegevens[i], sStandaardBanknaam[i]};
}
inline Definitie gebruikersRij(int i) {
    using namespace Conversie;
    return {sStuurHerkenning[i], sStuurCode[i], sStuurGegevens[i], sStuurBanknaam[i]};
}
inline void zetGebruikersRij(int i, const Definitie& d) {
    using namespace Conversie;
    sStuurHerkenning.set(i, d.herkenning);
    sStuurCode.set(i, d.code);
    sStuurGegevens.set(i, d.gegevens);
    sStuurBanknaam.set(i, d.banknaam);
}
inline void voegGebruikersRijToe(const Definitie& d) {
    // The count goes up first, because rows count from 1: with a count of 0 the row lands at index
    // 1.
    zetGebruikersRij(++Conversie::iAantalStuurcodes, d);
}

// The rows that the built-in table holds.
inline bool isStandaardRij(int i) {
    return (i >= 1 && i <= 214 && i != 28 && i != 51) || (i >= 300 && i <= 559);
}
