#pragma once

// What sets the MT940 dialects 1..17 apart, one row per dialect (the rows are in Mt940Dialects.cpp).
namespace Mt940 {

// The :25: line.
enum class Rekening {
    Opgevuld,      // the account, zeros in front up to 9 characters
    Kaal,          // the account as it is
    Valuta,        // the account and the currency
    SpatieValuta,  // the account, a blank and the currency
    Blz,           // "00000000/" and the account
    Triodos,       // "TRIODOSBANK/" and the last 10 characters of the account
};

// What the :20: line carries between its text and the text after it.
enum class Datum20 {
    Geen,
    Afschrift,  // the date of the statement: the file's first booking date, a later day's own date
    Run,        // the run date
};

// The number of the :28: or :28C: line.
enum class Nummer {
    Geen,        // only the text around it
    Drie,        // drawn from the settings database, 3 digits
    Vijf,        // drawn from the settings database, 5 digits
    Bestand,     // the header's statement number in 5 digits; drawn (5 digits) when it has none
    Volgnummer,  // 001 for the first statement, one up for every daily statement after it
};

// The value date as mmdd after the booking date of a :61: line.
enum class Datum61 {
    Geen,      // never
    MetOptie,  // with "Boekdatum in MT940" ticked
    Altijd,    // always; an empty value date becomes the booking date (in the table too)
};

// The form of the :61: line after its D/C mark, and the line some dialects write below it.
enum class Regel61 {
    Standaard,             // N, the transaction code, " NONREF"
    Rabo,                  // N127 or N035, NONREF; the counter account on a line below
    Gvc,                   // R before the amount; NMSC or NDDT, NONREF
    IngZakelijk,           // NTRF, NONREF or EREF, a reference per booking date; /TRCD/ below
    IngBinnen,             // NTRFNONREF//, booking date and row; /TRCD/ below
    Knab,                  // NTRFNONREF//B5G and the row
    Abn,                   // N526NONREF
    RaboOngestructureerd,  // N541 or N544, the counter account as reference; blanks up to 46 bytes,
                           // then the name and blanks up to 34 bytes
    Asn,                   // NIOB, the counter account as reference; the name on a line below
    Triodos,               // N000NONREF
    KnabGestructureerd,    // N650, the end-to-end reference, //B6B and the row
    DeutscheBank,          // NTRFNONREF//25-, the row, -1
    Lanschot,              // NXXX and the counter account's last 10 characters
    PostFinance,           // FMSC and fixed references; a fixed line with the booking date below
    Bunq,                  // NTRF or, without a counter account, NMSC; NONREF
};

// The text of the :86: lines.
enum class Informatie {
    Standaard,           // counter account, name, description
    Benm,                // /BENM//NAME/ and /REMI/
    Gvc,                 // 051 or 020 and "?" sub-fields
    Ing,                 // /EREF/, /CNTP/, /REMI/USTD//
    Knab,                // description, " REK: ", "/NAAM: "
    Rabo,                // counter account and description
    Asn,                 // a line of account and name and an empty line before the description
    Triodos,             // three fixed lines, then ">" sub-fields
    KnabGestructureerd,  // /TRTP/SEPA OVERBOEKING/IBAN/ ... /EREF/ ... /REMI/
    DeutscheBank,        // SEPA Bijschrijving or Overboeking, /EREF/NOTPROVIDED//, /REMI/, /ACCW/
    Lanschot,            // as KnabGestructureerd without /EREF/; only the description without reference
    Bunq,                // /IBAN/, /NAME/, /REMI/
};

// How the information text is cut into lines.
enum class Splitsing {
    Regels65,       // lines of at most 65 characters
    Tag86Herhaald,  // and every line after the first begins with ":86:" again
    EenRegel,       // one line, however long
};

// The summary line before the end of a statement.
enum class Samenvatting {
    Geen,
    Tellingen,  // ":86:D", debit and credit counts in 6 digits, debit and credit sums
    Som,        // ":86:/SUM/", counts and sums between "/"
};

struct Dialect {
    int soort = 0;

    // The opening of a statement: lines before :20:, then :20:, :25: and :28: or :28C:.
    const char* kop[3] = {};
    const char* ref20 = "";  // ":20:" and its text
    Datum20 datum20 = Datum20::Geen;
    const char* na20 = "";
    Rekening rekening = Rekening::Opgevuld;
    const char* tag28 = ":28C:";
    Nummer nummer = Nummer::Geen;
    const char* na28 = "";

    // Balances and amounts of statement lines zero-padded to the full amount width.
    bool bedragOpgevuld = false;

    // A transaction.
    Datum61 datum61 = Datum61::Geen;
    Regel61 regel61 = Regel61::Standaard;
    Informatie informatie = Informatie::Standaard;
    Splitsing splitsing = Splitsing::Regels65;

    // The end of a statement: the line before :62F:, then after :62F: the lines below in this order.
    bool regel31 = false;  // ">31" and the last 10 characters of the own account
    bool slot64 = false;   // :64: with the closing balance
    int slot65 = 0;        // this many :65: lines with the closing balance
    Samenvatting samenvatting = Samenvatting::Geen;
    const char* slotregel = nullptr;  // the line that ends the statement
    // The end-of-file character after the last line end.
    bool eindteken = false;

    // A statement per booking date (with setting DAGAFSL). A later day's statement opens with these
    // lines before :20: and this :25: form.
    bool dagafschriften = false;
    const char* dagKop[3] = {};
    Rekening rekeningDag = Rekening::Opgevuld;
};

// The row of dialect `soort`; outside 1..17 the row of dialect 5.
const Dialect& dialect(int soort);

}  // namespace Mt940
