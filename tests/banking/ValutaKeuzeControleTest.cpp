/*
 * Checks the three steps behind a currency choice: reading a rate from text, cleaning a currency
 * code, and deciding whether source, target and rate go together. sKeuzeBezwaar returns no value
 * for an accepted choice and otherwise the message from sTaalTeksten, so the texts must be set
 * before it is called.
 */
#include "banking/ValutaKeuzeControle.h"
#include "core/Conversie.h"
#include "tests/support/KastrelTest.h"

using namespace Conversie;

using CurrencyChoiceTest = KastrelTest;

TEST_F(CurrencyChoiceTest, RateTextsAndCurrencyCodes) {
    const struct {
        const char* tekst;
        double koers;
    } rates[] = {{"1,0", 1.0},     {"1,25", 1.25}, {"0,5,1", 0.5}, {" 2", 2.0},       {",5", 0.5},
                 {"1.5", 1.5},     {"-3", -3.0},   {"koers", 0.0}, {"", 0.0},         {"1e3", 1.0},
                 {"0,000123456789", 0.000123456789}};
    // Comma and point both serve as the decimal sign. Reading stops at the first character that
    // does not fit, so "0,5,1" is 0.5 and "1e3" is 1; text without a leading number gives 0.
    for (const auto& r : rates) EXPECT_DOUBLE_EQ(dKoersUitTekst(QString::fromUtf8(r.tekst)), r.koers) << r.tekst;
    EXPECT_EQ(sSchoneValutacode(QStringLiteral(" usd\t")), QStringLiteral("USD"));
    EXPECT_EQ(sSchoneValutacode(QString()), QString());
}

TEST_F(CurrencyChoiceTest, WhatRefusesAChoice) {
    // XXX stands twice in this message to show that only the first one is replaced by the currency
    // code.
    sTaalTeksten.set(292, QStringLiteral("Geen referentie: XXX (XXX)"));
    sTaalTeksten.set(293, QStringLiteral("Een van beide moet EUR zijn"));
    sTaalTeksten.set(470, QStringLiteral("Koers boven 0"));
    const struct {
        const char* bron;
        const char* doel;
        bool ecb;
        double koers;
        const char* bezwaar;  // nullptr: accepted
    } cases[] = {
        {"EUR", "USD", true, 1.0, nullptr},
        {"USD", "EUR", true, 0.0, nullptr},  // the fixed rate plays no part with the ECB's rates
        {"EUR", "ZAR", true, 1.0, nullptr},
        {"GBP", "PLN", true, 1.0, "Een van beide moet EUR zijn"},
        {"EUR", "EUR", true, 1.0, "Geen referentie: EUR (XXX)"},
        {"EUR", "RUB", true, 1.0, "Geen referentie: RUB (XXX)"},
        {"XYZ", "EUR", true, 1.0, "Geen referentie: XYZ (XXX)"},
        {"GBP", "PLN", false, 1.25, nullptr},
        {"EUR", "", false, 2.0, nullptr},
        {"EUR", "USD", false, 0.0, "Koers boven 0"},
        {"EUR", "USD", false, -1.0, "Koers boven 0"},
        {"EUR", "USD", false, std::numeric_limits<double>::infinity(), "Koers boven 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.bron) + ">" + c.doel);
        const std::optional<QString> b =
            sKeuzeBezwaar(QString::fromUtf8(c.bron), QString::fromUtf8(c.doel), c.ecb, c.koers);
        // Stops here on a mismatch, since the text below can only be compared when both sides have
        // one.
        ASSERT_EQ(b.has_value(), c.bezwaar != nullptr);
        if (b) {
            EXPECT_EQ(*b, QString::fromUtf8(c.bezwaar));
        }
    }
    // An empty message still refuses.
    sTaalTeksten.set(293, QString());
    // Callers must test for the presence of a value, not for an empty text.
    EXPECT_TRUE(sKeuzeBezwaar(QStringLiteral("GBP"), QStringLiteral("PLN"), true, 1.0).has_value());
}
