/*
 * Recognises a payment provider's export by its header line and translates the header's columns
 * into a layout, a string of mostly two-character tokens in column order, kept in sGegevens.
 * sHerkenBetaalprovider gives a tag; KiesProvider runs the mapper of that tag and returns the bank
 * name with an option code. PayPal has a mapper of its own outside that table. The mappers take no
 * arguments but read the current fields through veld and iLaatsteVeld, so the header must be split
 * before they run. Revolut also needs BewaarVoorbeeldRegel called beforehand, because its date
 * token follows from a sample line.
 */
#include "import/Betaalproviders.h"

#include "core/Conversie.h"
#include "core/LineSplitter.h"
#include "core/TextHelpers.h"
#include "import/ImportState.h"
#include "import/Tekst.h"
#include "import/VeldToegang.h"

#include <QHash>

#include <initializer_list>
#include <vector>

namespace Betaalproviders {

using namespace Conversie;
using veldtoegang::veld;

namespace {

// ---- Recognition ---------------------------------------------------------------------------------

struct Handtekening {
    // Written without blanks and double quotes, because sHerkenBetaalprovider removes both from
    // the line before it compares; a signature with a blank in it would never be found.
    const char16_t* tekst;
    // True compares with a copy of the line in which ";" has become ",", so that one signature
    // covers both separators.
    bool puntkommaAlsKomma;
    // Must equal a tag in the provider table of KiesProvider, or the recognised export gets no
    // layout.
    const char16_t* tag;
};

// Tried in this order; the first signature found in the prepared line decides.
const Handtekening kHandtekeningen[] = {
    {u"id,Type,Source,Amount,Fee,Net,Currency,Created(UTC)", false, u"STRIPE"},
    {u"id,type,source,amount,fee,net,currency,created", false, u"STRIPE"},
    {u"id,Type,Source,Amount,Fee,DestinationPlatformFee,", true, u"STRIPE"},
    {u"id,type,source,amount,fee,destination_platform_fee,", false, u"STRIPE"},
    {u"balance_transaction_id,", false, u"STRIPE"},
    {u"id,Description,SellerMessage,Created(UTC)", false, u"STRIPE"},
    {u"id,description,seller_message,created", false, u"STRIPE"},
    {u"id,Createddate(UTC),Amount", false, u"STRIPE"},
    {u"Type,ID,Created,Description,Amount,Currency", false, u"STRIPE"},
    {u"CompanyAccount,MerchantAccount,PspReference,", false, u"ADYEN"},
    {u"Afgeschrevenop,AutorisatieDatum,Gebruiker,Gebruikersnummer", false, u"SOLDO"},
    {u"Afgeschrevenop,AutorisatieDatum,Transactiestatus,Gebruiker,Gebruikerstype", false, u"SOLDO"},
    {u"Created;Website;Paymenttype", false, u"BUCKAROO"},
    {u"sprinqueAmount", false, u"SPRINQUE"},
    {u"Datestarted(UTC)", false, u"REVOLUT"},
    {u"Beneficiarysortcode", false, u"REVOLUT"},
    {u"Transactionstarted(UTC)", false, u"REVOLUT"},
    {u"Date,Receipt,Text,Amount,Currency,Orig.amount,Orig.currency,Sourcedescription,Category", false, u"PLEO"},
    {u"TransferWiseID,", false, u"WISE"},
};

// ---- Name tables ---------------------------------------------------------------------------------

enum class Soort { Gewoon, Saldo, RevolutDatum, Bruto, Frans, Pools, Netto, Status };

// One row of a name table: all header names that lead to the same token. `soort` marks the rows
// for which a mapper does more than append the token.
struct Rij {
    // Usually two characters for one column. An empty token adds nothing to the layout, and "B5**"
    // covers two columns at once.
    const char16_t* token;
    std::initializer_list<const char16_t*> namen;
    Soort soort = Soort::Gewoon;
};

// Header name -> token of its row; the first row that lists a name decides. Names are compared in
// the form a header takes once its characters from code 128 up are removed.
class NaamTabel {
public:
    // What remains of a row after construction. The name lists are left out on purpose: the arrays
    // behind them end with the declaration that builds the table, whereas the tokens point at
    // string literals, which last as long as the program.
    struct Uitkomst {
        const char16_t* token;
        Soort soort;
    };
    // Gives each row its position in uitkomsten_ and lets all its names refer to that position.
    NaamTabel(std::initializer_list<Rij> rijen) {
        for (const Rij& rij : rijen) {
            const int r = int(uitkomsten_.size());
            uitkomsten_.push_back({rij.token, rij.soort});
            for (const char16_t* naam : rij.namen) {
                const QString sleutel = sAlleenASCII(QString::fromUtf16(naam));
                // Without this test a later row would take over a name, as QHash::insert replaces
                // the value of an existing key.
                if (!index_.contains(sleutel)) index_.insert(sleutel, r);
            }
        }
    }
    // The row of a header name, nullptr when no row lists it.
    const Uitkomst* zoek(const QString& naam) const {
        // An exact, case-sensitive comparison; `naam` must already be reduced by sAlleenASCII, as
        // sKolomNaam does.
        const auto it = index_.constFind(naam);
        // The pointer stays valid as long as the table, since uitkomsten_ grows only in the
        // constructor.
        return it == index_.cend() ? nullptr : &uitkomsten_[size_t(it.value())];
    }

private:
    std::vector<Uitkomst> uitkomsten_;
    // Reduced name to position in uitkomsten_.
    QHash<QString, int> index_;
};

// Trims first and removes the non-ASCII characters afterwards. The order matters: "À l'adresse
// email" keeps the blank behind its first letter and so matches the table name " l'adresse email",
// which starts with that blank.
QString sKolomNaam(qsizetype i) { return sAlleenASCII(veld(i).trimmed()); }

// Removes white space at the start only; trimmed() would take the end as well. Text of nothing but
// white space becomes empty.
QString sZonderVoorloopWit(const QString& t) {
    qsizetype b = 0;
    while (b < t.size() && t[b].isSpace()) ++b;
    return t.mid(b);
}

// Columns 0 to iLaatsteVeld of the header (fields exist up to 100 only).
qsizetype laatsteKolom() { return qMin<qsizetype>(iLaatsteVeld, kMaxVelden); }

// The date token of a Revolut column, chosen by the value the sample line has in that same column.
// Without a hyphen, as in "05/03/2024" or an empty cell, it is D8; with one, the character at
// position 5 decides between D5 and D8.
QString sRevolutDatum(qsizetype i) {
    const QString voorbeeld = sVoorbeeldVelden[i];
    if (!voorbeeld.contains(u'-')) return QStringLiteral("D8");
    return Tekst::cTeken(voorbeeld, 5) == u'-' ? QStringLiteral("D5") : QStringLiteral("D8");
}

// Builds the layout for the providers that need no more than tokens, a sample date and a balance
// column. A Pleo header that starts with Date, Receipt, Text, Amount, Currency gives "DX**O1BXV1",
// where "**" stands for the unlisted Receipt.
void BouwIndeling(const NaamTabel& tabel, bool metX3) {
    // Cleared first, so that the balance column of an earlier header cannot end up in the option
    // code of this one.
    iProviderSaldoKolom = -1;
    QString indeling;
    for (qsizetype i = 0; i <= laatsteKolom(); ++i) {
        const NaamTabel::Uitkomst* rij = tabel.zoek(sKolomNaam(i));
        if (!rij) {
            // An unknown column still takes up a token; skipping it would shift all tokens after
            // it one column to the left.
            indeling += u"**";
            continue;
        }
        if (rij->soort == Soort::RevolutDatum) {
            // The row's own token is empty, so the sample has to supply one.
            indeling += sRevolutDatum(i);
            continue;
        }
        // Counted from 0. With two balance columns the last one stays. The layout itself still
        // gets the row's "**" below.
        if (rij->soort == Soort::Saldo) iProviderSaldoKolom = int(i);
        indeling += QString::fromUtf16(rij->token);
    }
    // Comes after the tokens of all columns and so belongs to none of them.
    if (metX3) indeling += u"X3";
    sGegevens = indeling;
}

// Pads to at least two digits: 7 becomes "07" and 12 stays "12".
QString sTweeCijfers(int n) { return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0')); }

}  // namespace

// The tag of the provider whose signature occurs in the header line, or an empty text when none
// does. For example, "Created";"Website";"Payment type" is reduced to Created;Website;Paymenttype
// and gives BUCKAROO.
QString sHerkenBetaalprovider(const QString& sKopregel) {
    QString regel = sKopregel;
    regel.remove(u'"');
    regel.remove(u' ');
    // A separate copy, since the Buckaroo signature contains semicolons itself and can only be
    // found in the line as it was.
    const QString metKomma = Tekst::sVervangAlle(regel, u';', u',');
    for (const Handtekening& h : kHandtekeningen)
        if (Tekst::bBevat(h.puntkommaAlsKomma ? metKomma : regel, h.tekst)) return QString::fromUtf16(h.tag);
    return QString();
}

// The tokens stay in step with the columns when the credit column directly follows the debit
// column: Net Currency, Net Debit (NC), Net Credit (NC), Commission (NC) gives "V1B5**KX", four
// tokens for four columns, of which credit adds none itself.
void BepaalKolommenAdyen() {
    static const NaamTabel tabel{
        {u"D5", {u"Creation Date"}},
        {u"V1", {u"Net Currency"}},
        // The debit column reads its credit neighbour as well: "**" stands for that column.
        {u"B5**", {u"Net Debit (NC)"}},
        {u"", {u"Net Credit (NC)"}},
        {u"KX", {u"Commission (NC)", u"Markup (NC)", u"Scheme Fees (NC)", u"Interchange (NC)"}},
        {u"O1", {u"Shopper Reference", u"Psp Reference", u"Merchant Reference", u"Payment Method", u"Issuer Country"}},
    };
    BouwIndeling(tabel, true);
}

// Names must match in full and in case, hence the variants of what looks like one column:
// "Customer Name" gives N1, but "Customer Name (metadata)" gives O1. The M1 of "Status" is what
// KiesProvider looks for afterwards, so changing that token also changes the option code.
void BepaalKolommenStripe() {
    static const NaamTabel tabel{
        {u"D5", {u"Created (UTC)", u"created", u"effective_at_utc", u"Created date (UTC)"}},
        {u"V1", {u"Currency", u"currency"}},
        {u"BX", {u"Amount", u"amount", u"gross"}},
        {u"KX", {u"Fee", u"fee", u"Fees"}},
        {u"N1", {u"customer_name (metadata)", u"Customer Name"}},
        {u"M1", {u"Status"}},
        {u"O1", {
            u"Type",
            u"Source",
            u"Description",
            u"Customer Facing Amount",
            u"Customer Facing Currency",
            u"Transfer",
            u"Transfer Date (UTC)",
            u"Order # (metadata)",
            u"Total Tax (metadata)",
            u"Total Shipping (metadata)",
            u"Customer IP (metadata)",
            u"WP customer # (metadata)",
            u"Billing Email (metadata)",
            u"Customer Name (metadata)",
            u"Customer Email (metadata)",
            u"customer_email (metadata)",
            u"order_id (metadata)",
            u"payment_type (metadata)",
            u"site_url (metadata)",
            u"Refund reason (metadata)",
            u"reason (metadata)",
            u"project_id (metadata)",
            u"customer (metadata)",
            u"tenant (metadata)",
            u"company (metadata)",
            u"coupon_code (metadata)",
            u"simulation_id (metadata)",
            u"Payment_Intent_ID",
            u"id",
            u"type",
            u"source",
            u"description",
            u"customer facing amount",
            u"customer facing currency",
            u"transfer",
            u"transfer date",
            u"order # (metadata)",
            u"total tax (metadata)",
            u"total shipping (metadata)",
            u"customer IP (metadata)",
            u"wp customer # (metadata)",
            u"billing email (metadata)",
            u"customer name (metadata)",
            u"customer email (metadata)",
            u"refund reason (metadata)",
            u"reporting_category",
            u"card_country",
            u"connected_account_country",
            u"customer_facing_amount",
            u"customer_facing_currency",
            u"ID",
            u"Details",
            u"transfer_date",
            u"transfer_group",
            u"elid (metadata)",
            u"tito_event_title (metadata)",
            u"tito_registration_company (metadata)",
            u"tito_registration_email (metadata)",
            u"tito_registration_id (metadata)",
            u"tito_registration_name (metadata)",
            u"tito_registration_reference (metadata)",
            u"tito_registration_release_quantities (metadata)",
            u"tito_registration_release_slugs (metadata)",
            u"tito_registration_release_titles (metadata)",
            u"tito_registration_slug (metadata)",
            u"tito_registration_tax (metadata)",
            u"tito_registration_url (metadata)",
            u"tito_event_end_date (metadata)",
            u"tito_event_start_date (metadata)",
            u"tito_payment_id (metadata)",
            u"Customer Email",
            u"Customer ID",
            u"Invoice ID",
        }},
    };
    BouwIndeling(tabel, true);
}

// Names outside the table are common here: a header starting with Afgeschreven op, Autorisatie
// Datum, Gebruiker, Gebruikersnummer becomes "**DXO1O2", because the first name has no row.
void BepaalKolommenSoldo() {
    static const NaamTabel tabel{
        {u"DX", {u"Autorisatie Datum"}},
        {u"V1", {u"Net Currency"}},
        {u"BX", {u"Bedrag"}},
        {u"O1", {u"Gebruiker", u"Omschrijving", u"Vreemde valuta", u"Bedrag vreemde valuta", u"Kosten"}},
        {u"O2", {u"Gebruikersnummer", u"Portefeuille", u"Kaart", u"Type", u"Categorie I", u"Categorie II",
                 u"CustomReference", u"Kaarttype", u"Kaartlabel", u"Onkostencategoriecode", u"Transactiestatus",
                 u"Vereiste informatie", u"Werknemer-ID"}},
    };
    BouwIndeling(tabel, true);
}

// A header starting with Created, Website, Payment type becomes "DX**O2"; Website has no row and
// only keeps its place.
void BepaalKolommenBuckaroo() {
    static const NaamTabel tabel{
        {u"DX", {u"Created"}},
        {u"V1", {u"Currency"}},
        {u"B4", {u"Amount Debit"}},
        {u"N1", {u"Customer"}},
        {u"O1", {u"Invoice number", u"Description"}},
        {u"O2", {u"Payment type", u"Account number", u"Status", u"Status date", u"Expected collect date (SDD)",
                 u"Success", u"Reversal reason", u"Country", u"Card number country", u"Transaction key",
                 u"IP Address", u"Reversal reason code", u"Afterpay order number", u"Payment status message"}},
    };
    BouwIndeling(tabel, true);
}

// The one mapper that asks for a layout without the closing "X3". The two KX names each add their
// own token, so KX can occur twice in the layout.
void BepaalKolommenSprinque() {
    static const NaamTabel tabel{
        {u"DX", {u"transactionTime"}},
        {u"X4", {u"transactionType"}},
        {u"BX", {u"settlementAmount"}},
        {u"KX", {u"sprinqueAmount", u"VATamount"}},
        {u"V1", {u"transactionCurrency"}},
        {u"O1", {u"transactionIdentifier"}},
        {u"N1", {u"buyerName"}},
        {u"O2", {u"buyerID", u"transactionTimezone", u"transactionStatus"}},
    };
    BouwIndeling(tabel, false);
}

// Needs the sample line stored before the call, as the date row has no token of its own. The
// balance column shows up as "**" in the layout; its number travels separately, through
// iProviderSaldoKolom.
void BepaalKolommenRevolut() {
    static const NaamTabel tabel{
        {u"", {u"Date started (UTC)", u"Transaction started (UTC)"}, Soort::RevolutDatum},
        {u"V1", {u"Payment currency"}},
        {u"B2", {u"Amount", u"Amount (Payment currency)"}},
        {u"T1", {u"Beneficiary IBAN"}},
        {u"K2", {u"Fee"}},
        {u"O1", {u"Type", u"Description", u"Reference", u"Beneficiary account number",
                 u"Beneficiary sort code or routing number", u"Transaction type", u"Transaction description"}},
        {u"O2", {u"ID", u"Orig currency", u"Orig amount", u"Exchange rate", u"Transaction ID"}},
        {u"**", {u"Balance"}, Soort::Saldo},
    };
    BouwIndeling(tabel, true);
}

// Balance is optional: without that column iProviderSaldoKolom stays -1 and KiesProvider leaves
// out the balance option.
void BepaalKolommenPleo() {
    static const NaamTabel tabel{
        {u"DX", {u"Date"}},
        {u"V1", {u"Currency"}},
        {u"BX", {u"Amount"}},
        {u"O1", {u"Text", u"Document Number", u"Document Type", u"Invoice number"}},
        {u"O2", {u"Orig. amount", u"Orig. currency", u"Source description", u"Category"}},
        {u"**", {u"Balance"}, Soort::Saldo},
    };
    BouwIndeling(tabel, true);
}

// Payer and payee both give NX, so a header with both columns has that token twice. TransferWise
// ID, Date, Amount, Currency gives "O1D1B2V1", followed by "X3".
void BepaalKolommenWise() {
    static const NaamTabel tabel{
        {u"O1", {u"TransferWise ID", u"Description", u"Payment Reference", u"Exchange From", u"Exchange To",
                 u"Exchange Rate"}},
        {u"NX", {u"Payer Name", u"Payee Name"}},
        {u"T1", {u"Payee Account Number"}},
        {u"D1", {u"Date"}},
        {u"B2", {u"Amount"}},
        {u"V1", {u"Currency"}},
        {u"**", {u"Running Balance"}, Soort::Saldo},
    };
    BouwIndeling(tabel, true);
}

// Has its own loop instead of BouwIndeling, because besides the layout it records the gross, net,
// status and option columns and the language of the export. One table holds the names of all
// languages together, so the language need not be known beforehand. KiesProvider has no row for
// PayPal, so this mapper has to be called directly.
void BepaalKolommenPaypal() {
    static const NaamTabel tabel{
        {u"D1", {u"Datum", u"Date"}},
        {u"D3", {u"Data"}},
        {u"N1", {u"Naam", u"Name", u"Nom", u"Nazwa"}},
        {u"V1", {u"Valuta", u"Currency", u"Whrung", u"Devise", u"Waluta"}},
        {u"B1", {u"Bruto", u"Bedrag", u"Gross", u"Amount", u"Brutto", u"Avant commission"}, Soort::Bruto},
        {u"K1", {u"Kosten", u"Fee", u"Gebhr", u"Commission", u"Opata"}},
        // "to" and "from" swap places in the French and Polish exports.
        {u"R1", {u"Naar e-mailadres", u"To Email Address", u"An E-Mail-Adresse", u"Empfnger E-Mail-Adresse",
                 u"De l'adresse email", u"Z adresu e-mail"}},
        {u"T1", {u"Van e-mailadres", u"From Email Address", u"Von E-Mail-Adresse", u"Absender E-Mail-Adresse",
                 u" l'adresse email", u"Na adres e-mail"}},
        {u"O1", {u"Omschrijving",
            u"Factuurreferentie",
            u"Factuurnummer",
            u"factuurnummer",
            u"Custom Number",
            u"Onderwerp",
            u"Transactiereferentie",
            u"Objecttitel",
            u"Object-id",
            u"Optie 1 naam",
            u"Optie 2 naam",
            u"Naam optie 1",
            u"Naam optie 2",
            u"Veilingsite",
            u"Koper-id",
            u"Object-URL",
            u"Einddatum",
            u"Escrow-id",
            u"Factuurgegevens",
            u"Ref.-id transactie",
            u"Aangepast nummer",
            u"Ontvangstbewijsomschrijving",
            u"Adresregel 1",
            u"Adresregel 2/regio/omgeving",
            u"Woonplaats",
            u"Staat/Provincie/Regio/Land/Gebied/Prefectuur/Republiek",
            u"Postcode",
            u"Land",
            u"Telefoonnummer contactpersoon",
        }},
        {u"O1", {
            u"Note",
            u"Transaction ID",
            u"Payment Type",
            u"Counterparty Status",
            u"Address Status",
            u"Item Title",
            u"Item ID",
            u"Option 1 Name",
            u"Option 1 Value",
            u"Option 2 Name",
            u"Option 2 Value",
            u"Shipping and Handling Amount",
            u"Insurance Amount",
            u"Sales Tax",
            u"Auction Site",
            u"Buyer ID",
            u"Item URL",
            u"Closing Date",
            u"Reference Txn ID",
            u"Invoice Number",
            u"Subscription Number",
            u"Receipt ID",
        }},
        {u"O1", {
            u"Transaktionscode",
            u"Artikelnummer",
            u"Option 1 - Name",
            u"Option 1 - Wert",
            u"Option 2 - Name",
            u"Option 2 - Wert",
            u"Auktions-Site",
            u"Kufer-ID",
            u"Artikel-URL",
            u"Angebotsende",
            u"Vorgangs-Nr.",
            u"Rechnungs-Nr.",
            u"Txn-Referenzkennung",
            u"Rechnungsnummer",
            u"Individuelle Nummer",
            u"Besttigungsnummer",
            u"Lieferadresse",
            u"Artikelbezeichnung",
            u"Name Option 1",
            u"Wert Option 1",
            u"Name Option 2",
            u"Wert Option 2",
            u"Zollnummer",
        }},
        {u"O1", {
            u"Numro de transaction",
            u"Adresse de livraison",
            u"tat de l'adresse",
            u"Titre de l'objet",
            u"Numro de l'objet",
            u"Montant des frais d'expdition et de traitement",
            u"Montant de l'assurance",
            u"TVA",
            u"Nom de l'option\u00A01",
            u"Valeur de l'option1",
            u"Nom de l'option2",
            u"Valeur de l'option2",
            u"Numro de la transaction de rfrence",
            u"Numro de facture",
            u"Numro de client",
            u"Quantit",
            u"Numrodereu",
            u"Adresse",
            u"Adresse(suite)/District/Quartier",
            u"Ville",
            u"tat/Province/Rgion/Comt/Territoire/Prfecture/Rpublique",
            u"Codepostal",
            u"Pays",
            u"Numro de tlphone du contact",
            u"Objet",
            u"Remarque",
            u"Indicatifpays",
            u"Impact sur le solde",
        }, Soort::Frans},
        {u"O1", {
            u"Description",
            u"Bank Name",
            u"Bank Account",
            u"Invoice ID",
            u"Subject",
        }},
        {u"O1", {
            u"Numer transakcji",
            u"Adres wysykowy",
            u"Status adresu",
            u"Nazwa przedmiotu",
            u"Identyfikator przedmiotu",
            u"Koszt wysyki oraz koszty manipulacyjne",
            u"Kwota ubezpieczenia",
            u"Podatek od sprzeday",
            u"Nazwa opcji 1",
            u"Warto opcji 1",
            u"Nazwa opcji 2",
            u"Warto opcji 2",
            u"Pomocniczy numer transakcji",
            u"Numer faktury",
            u"Numer niestandardowy",
            u"Ilo",
            u"Numer potwierdzenia",
            u"Adres \u2013 wiersz 1",
            u"Adres \u2013 wiersz 2/dzielnica/osiedle",
            u"Miejscowo",
            u"Stan/wojewdztwo/region/okrg/terytorium/prefektura/republika",
            u"Kod pocztowy",
            u"Kraj",
            u"Numer telefonu kontaktowego",
            u"Temat",
            u"Uwaga",
            u"Kod kraju",
        }, Soort::Pools},
        {u"OB", {u"BTW", u"Umsatzsteuer"}},
        {u"S1", {u"Saldo", u"Balance", u"Guthaben", u"Solde"}},
        {u"M1", {u"Net", u"Netto"}, Soort::Netto},
        {u"Y1", {u"Type", u"Typ"}},
        {u"Q1", {u"Status"}, Soort::Status},
    };
    // The names whose column numbers go into iPaypalOptieKolommen, next to their ordinary token
    // from the table. Only the presence of a key counts; the value true is not read. Built once,
    // at the first call.
    static const QHash<QString, bool> optieNamen = [] {
        QHash<QString, bool> namen;
        for (const char16_t* n : {
            u"Custom Number",
            u"Optie 1 naam",
            u"Optie 2 naam",
            u"Naam optie 1",
            u"Naam optie 2",
            u"Item Title",
            u"Item ID",
            u"Option 1 Name",
            u"Option 1 Value",
            u"Option 2 Name",
            u"Option 2 Value",
            u"Option 1 - Name",
            u"Option 1 - Wert",
            u"Option 2 - Name",
            u"Option 2 - Wert",
            u"Name Option 1",
            u"Wert Option 1",
            u"Name Option 2",
            u"Wert Option 2",
             })
            namen.insert(sAlleenASCII(QString::fromUtf16(n)), true);
        return namen;
    }();

    // All results are reset before the loop, which only writes what it finds; otherwise columns of
    // an earlier header would remain. The net column starts at 0, unlike the gross and status
    // columns with their -1, so testing it for -1 tells nothing.
    iPaypalNettoKolom = 0;
    iPaypalOptieKolommen.redim(-1);
    sPaypalTaal.clear();
    iPaypalBrutoKolom = -1;
    iPaypalStatusKolom = -1;

    QString indeling;
    for (qsizetype i = 0; i <= laatsteKolom(); ++i) {
        // Used for "Bedrag" and the option names, while the table lookup uses the fully trimmed
        // name. A header "Item ID " with a trailing blank therefore gets its token O1 but is not
        // listed as an option column.
        const QString naamLinks = sAlleenASCII(sZonderVoorloopWit(veld(i)));  // trailing blanks kept
        const NaamTabel::Uitkomst* rij = tabel.zoek(sKolomNaam(i));
        indeling += rij ? QString::fromUtf16(rij->token) : QStringLiteral("**");
        if (rij) {
            switch (rij->soort) {
            case Soort::Bruto:
                iPaypalBrutoKolom = int(i);
                // The other names in this row give the gross column as well but leave the language
                // alone.
                if (Tekst::bGelijk(naamLinks, u"Bedrag")) sPaypalTaal = QStringLiteral("NL");
                break;
            // One column from the French row is enough: "TVA" gives O1 and sets FR. Names in
            // shared rows, such as "Solde", set no language. If columns point to different
            // languages, the last one in the header wins.
            case Soort::Frans: sPaypalTaal = QStringLiteral("FR"); break;
            case Soort::Pools: sPaypalTaal = QStringLiteral("PL"); break;
            case Soort::Netto: iPaypalNettoKolom = int(i); break;
            case Soort::Status: iPaypalStatusKolom = int(i); break;
            // Ordinary rows need no more than their token.
            default: break;
            }
        }
        // The column numbers are collected in header order: Date, Item Title, Item ID adds 1 and
        // 2.
        if (optieNamen.contains(naamLinks)) iPaypalOptieKolommen.append(int(i));
    }
    sGegevens = indeling;
}

// Runs the mapper for `sTag` and returns the bank name and option code that go with it. The layout
// is not in the return value but in sGegevens. An unknown tag, PAYPAL included, gives nullopt and
// leaves sGegevens untouched.
std::optional<ProviderIndeling> KiesProvider(const QString& sTag) {
    // Per provider: its mapper, bank name and options; the balance option gets the balance column.
    struct Provider {
        const char16_t* tag;
        void (*bepaalKolommen)();
        const char16_t* banknaam;
        const char16_t* code;
        // nullptr for a provider whose balance column is not used; otherwise the start of an
        // option that is completed with the column number.
        const char16_t* saldoOptie;
    };
    static const Provider providers[] = {
        {u"STRIPE", BepaalKolommenStripe, u"Stripe", u"R2EA5K1", nullptr},
        {u"ADYEN", BepaalKolommenAdyen, u"ADYEN", u"R2EA5", nullptr},
        {u"SOLDO", BepaalKolommenSoldo, u"SOLDO", u"R2EA5", nullptr},
        {u"BUCKAROO", BepaalKolommenBuckaroo, u"Buckaroo", u"R2EA5", nullptr},
        {u"SPRINQUE", BepaalKolommenSprinque, u"Sprinque", u"R2EA5", nullptr},
        {u"REVOLUT", BepaalKolommenRevolut, u"Revolut", u"R2EA5K3K1", u"W002F2"},
        {u"PLEO", BepaalKolommenPleo, u"PLEO", u"R2EA5", u"W002B5"},
        {u"WISE", BepaalKolommenWise, u"TransferWise", u"R2EA5", u"W002F2"},
    };
    for (const Provider& p : providers) {
        if (sTag != p.tag) continue;
        // Has to come before the code is completed: the tests below read sGegevens and
        // iProviderSaldoKolom, which this call fills.
        p.bepaalKolommen();
        // The search for "M1" below runs over the joined tokens, not per column. It finds the
        // status token alone because no Stripe token ends in "M"; a new token must keep to that.
        QString code = QString::fromUtf16(p.code);
        // Stripe keeps only its paid lines when the status column is not the first column.
        if (sTag == u"STRIPE" && Tekst::iPositie(sGegevens, u"M1") > 1) code += u"A604Paid";
        // Column 0 is a valid balance column, -1 means none. A Pleo header with Balance as its
        // tenth column has number 9 and gives "R2EA5W002B509".
        if (p.saldoOptie && iProviderSaldoKolom >= 0)
            code += QString::fromUtf16(p.saldoOptie) + sTweeCijfers(iProviderSaldoKolom);
        return ProviderIndeling{QString::fromUtf16(p.banknaam), code};
    }
    return std::nullopt;
}

// The signatures with their tags, in the order in which they are tried. A tag comes back once per
// signature, so STRIPE occurs several times, and the texts keep their reduced form without blanks.
std::vector<Kopherkenning> ProviderKoppen() {
    std::vector<Kopherkenning> uit;
    for (const Handtekening& h : kHandtekeningen) uit.push_back({QString::fromUtf16(h.tekst), QString::fromUtf16(h.tag)});
    return uit;
}

// Splits a line of the export and keeps its fields as the sample from which sRevolutDatum reads
// the date form.
void BewaarVoorbeeldRegel(const QString& sRegel) {
    const int laatste = iSplitsRegel(sRegel, true, QString());
    // Must follow the split directly, as it stores the fields that the split has just produced.
    BewaarVoorbeeldVelden();
    // Empties the cells beyond the last field of this line, so that no value of a longer, earlier
    // line remains: with last field 2, clearing starts at 3. The lower bound of 0 keeps the index
    // valid when the split reports a negative number.
    for (qsizetype k = qMax(laatste + 1, 0); k <= sVoorbeeldVelden.ubound(); ++k) sVoorbeeldVelden.at(k).clear();
}

}  // namespace Betaalproviders
