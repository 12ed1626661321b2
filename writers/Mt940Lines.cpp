// Concatenations build their text in one allocation.
#define QT_USE_QSTRINGBUILDER

#include "writers/Mt940Lines.h"

#include "core/LineSplitter.h"
#include "core/TextHelpers.h"
#include "writers/Mt940Text.h"

namespace Mt940 {

namespace {

// Only an exact "C" counts as credit. Every other mark takes the debit branch in the code choices
// below, while the mark itself goes into the :61: line unchanged.
bool credit(const Boeking& b) {
    return b.dc == u"C";
}

QString enkel(const QString& t) {
    return Conversie::sEnkeleSpaties(t);
}
QString bijgesneden(const QString& t) {
    return t.trimmed();
}

// "?"-marked sub-fields of the GVC form or ">"-marked ones of the Triodos form: up to 27 characters
// in sub-field 21 (GVC) or 22 (Triodos); a longer text in slices of 27 from sub-field 22 on. The GVC
// form goes on at 60 after 29; what does not fit in the last sub-field is left out.
QString subvelden(const QString& tekst, QChar teken, bool gvc) {
    // The numbering bounds what is kept. GVC slices use 22 to 29 and then 60 to 63, twelve slices
    // or at most 324 characters; Triodos slices use 22 to 29, eight slices or at most 216. A GVC
    // text of 60 characters becomes ?22 and ?23 with 27 each and ?24 with 6, if no slice comes out
    // shorter.
    constexpr int kStuk = 27;
    if (tekst.size() <= kStuk) return teken + QString::fromLatin1(gvc ? "21" : "22") + tekst;
    QString uit;
    int nummer = 22;
    for (qsizetype p = 0; p < tekst.size();) {
        // One character more than the slice is handed over, so that links can see what follows the
        // cut.
        const QString stuk = links(tekst.mid(p, kStuk + 1), kStuk);
        uit += teken + nullenVoor(nummer, 2) + stuk;
        // The position moves by what was really taken, so a slice shorter than 27 loses nothing.
        // An empty slice still moves it on, otherwise the same position would be tried again.
        p += stuk.isEmpty() ? kStuk : stuk.size();
        // The jump to 60 has to be tested before the end: 29 is the last number for Triodos but
        // only a turning point for GVC.
        if (nummer == 29 && gvc)
            nummer = 60;
        else if (nummer == (gvc ? 63 : 29))
            break;
        else
            ++nummer;
    }
    return uit;
}

QString standaardInformatie(const Boeking& b) {
    // The trim comes after joining, so a missing counter account leaves no blank behind ":86:". An
    // empty name drops out together with its own blank.
    return QStringLiteral(":86:") +
           bijgesneden(b.tegrek + u' ' + (b.naam.isEmpty() ? QString() : QString(b.naam + u' ')) +
                       enkel(b.omschr));
}

// The structured form of Informatie::KnabGestructureerd and Informatie::Lanschot (without the
// end-to-end reference).
QString knabInformatie(const Boeking& b, bool metEref) {
    // Each value passes through schuinVrij before the form's own slashes are added; cleaning the
    // finished text would hit the separators too.
    QString deel = schuinVrij(b.tegrek) + QStringLiteral("/BIC//NAME/") + schuinVrij(b.naam).trimmed();
    if (metEref && !b.eref.isEmpty()) deel += QStringLiteral("/EREF/") + schuinVrij(b.eref, true).trimmed();
    deel += QStringLiteral("/REMI/") + enkel(schuinVrij(b.omschr)).trimmed();
    // This trim removes blanks in front of the counter account, which would otherwise stand
    // between "/IBAN/" and the number.
    return QStringLiteral(":86:/TRTP/SEPA OVERBOEKING/IBAN/") + deel.trimmed();
}

// Without the leading blanks.
QStringView linksBijgesneden(QStringView t) {
    // The result is a view into the caller's text, which must outlive it. A text of blanks only
    // runs p to the end and gives an empty view.
    qsizetype p = 0;
    while (p < t.size() && t[p].isSpace()) ++p;
    return t.mid(p);
}

QString ingInformatie(const Boeking& b) {
    // The party part is trimmed as a whole: only its first piece can begin with a blank, and its
    // last piece is trimmed already.
    const QString tegrek = schuinVrij(b.tegrek, true);
    // The cleaned texts are kept in named variables because the concatenations below take trimmed
    // views of them.
    const QString naam = schuinVrij(b.naam, true);
    const QString omschr = enkel(schuinVrij(b.omschr, true));
    // The lookup gets the counter account as it stands in the booking, not the cleaned copy.
    const QString bic = Conversie::sZoekBIC(b.tegrek);
    QString tekst;
    if (b.eref.isEmpty()) {
        tekst = QStringLiteral(":86:/CNTP/") % linksBijgesneden(tegrek) % u'/' % bic % u'/' %
                QStringView(naam).trimmed() % QStringLiteral("///REMI/USTD//") %
                QStringView(omschr).trimmed() % u'/';
    } else {
        const QString eref = schuinVrij(b.eref, true);
        tekst = QStringLiteral(":86:/EREF/") % QStringView(eref).trimmed() % QStringLiteral("//CNTP/") %
                linksBijgesneden(tegrek) % u'/' % bic % u'/' % QStringView(naam).trimmed() %
                QStringLiteral("///REMI/USTD//") % QStringView(omschr).trimmed() % u'/';
    }
    constexpr int kMax = 390;
    // The limit includes ":86:". Cutting takes the closing slash away, so one character is
    // reserved to put it back: 400 characters become at most 389 plus "/", while exactly 390 stay
    // untouched. The description stands last and is therefore shortened first.
    if (tekst.size() > kMax) tekst = links(tekst, kMax - 1) + u'/';
    return tekst;
}

QString gvcInformatie(const Boeking& b) {
    // "?" opens a sub-field in this form, so it is removed from every value before the markers are
    // added; one left in a description would start a false sub-field. ?31 and ?32 are written even
    // when account or name is empty.
    QString doel = enkel(b.omschr);
    doel.remove(u'?');
    QString tegrek = b.tegrek;
    tegrek.remove(u'?');
    QString naam = b.naam;
    naam.remove(u'?');
    return QStringLiteral(":86:") + (credit(b) ? QStringLiteral("051") : QStringLiteral("020")) +
           subvelden(doel, u'?', true) + QStringLiteral("?31") + tegrek + QStringLiteral("?32") + naam;
}

// The customer reference of a ":61:" line: at most 16 characters, no "/" that could end it early, and
// "NONREF" when there is none (a reader may refuse a line without one).
QString referentie16(const QString& tekst) {
    // The last trim is needed because the cut at 16 can fall just behind a blank. A text of blanks
    // only ends up empty and so becomes "NONREF".
    const QString ref = links(schuinVrij(tekst.trimmed(), true).trimmed(), 16).trimmed();
    return ref.isEmpty() ? QStringLiteral("NONREF") : ref;
}

// ">" opens a sub-field in the Triodos form. Replacing it one for one keeps the length, so the
// slices of 27 are not shifted.
QString zonderGroterDan(QString t) {
    return t.replace(u'>', u'*');
}

}  // namespace

// Call this before informatieRegels for the same booking: klantReferentie is an output here and an
// input there. Only the RaboOngestructureerd and Lanschot forms set it; the others leave the
// caller's value as it was.
void statementRegels(const Dialect& d, const Boeking& b, QString& klantReferentie, Regels& uit) {
    // Booking date, value date where written, D/C mark.
    const QString kop = QStringLiteral(":61:") + b.datum + b.invoer + b.dc;
    const QString bedrag = d.bedragOpgevuld ? nullenVoor(b.bedrag, kBedragBreedte) : b.bedrag;
    switch (d.regel61) {
        case Regel61::Standaard:
            uit.regel(kop + bedrag + u'N' + b.code + QStringLiteral(" NONREF"));
            return;
        case Regel61::Rabo: {
            uit.regel(kop + bedrag + u'N' + (credit(b) ? QStringLiteral("127") : QStringLiteral("035")) +
                      QStringLiteral("NONREF"));
            // A counter account of blanks only counts as missing, so that no empty line follows
            // the :61: line.
            const QStringView tegrek = QStringView(b.tegrek).trimmed();
            if (!tegrek.isEmpty()) uit.vervolgregel(tegrek);
            return;
        }
        // The R stands between the D/C mark and the amount: a credit of 12,50 without value date
        // on 240215 gives ":61:240215CR12,50NMSCNONREF".
        case Regel61::Gvc:
            uit.regel(kop + u'R' + bedrag + u'N' + (credit(b) ? QStringLiteral("MSC") : QStringLiteral("DDT")) +
                      QStringLiteral("NONREF"));
            return;
        // EREF or NONREF is chosen by the same test on b.eref that ingInformatie uses for its
        // /EREF/ part, so the two lines agree. Change both together.
        case Regel61::IngZakelijk:
            uit.regel(kop + bedrag +
                      (b.eref.isEmpty() ? QStringLiteral("NTRFNONREF//") : QStringLiteral("NTRFEREF//")) +
                      Conversie::sMaakReferentie(b.datum, 14, b.volgnummerDag));
            uit.regel(u"/TRCD/00100/");
            return;
        case Regel61::IngBinnen:
            // Six characters of date and eight digits of row make a reference of 14: row 7 on
            // 240215 gives "24021500000007".
            uit.regel(kop + bedrag + QStringLiteral("NTRFNONREF//") + b.datum + nullenVoor(b.rij, 8));
            uit.regel(u"/TRCD/00100/");
            return;
        case Regel61::Knab:
            uit.regel(kop + bedrag + QStringLiteral("NTRFNONREF//B5G") + nullenVoor(b.rij, 13));
            return;
        case Regel61::Abn:
            uit.regel(kop + bedrag + QStringLiteral("N526NONREF"));
            return;
        case Regel61::RaboOngestructureerd: {
            klantReferentie = b.tegrek.isEmpty() ? QStringLiteral("NONREF") : schuinVrij(links(b.tegrek, 16));
            // The reference always fills 16 characters here, so "NONREF" gets ten blanks behind it
            // and the name's position does not depend on the account's length.
            klantReferentie += Conversie::sHerhaal(QStringLiteral(" "), 16 - klantReferentie.size());
            QString regel = kop + bedrag + u'N' + (credit(b) ? QStringLiteral("541") : QStringLiteral("544")) +
                            klantReferentie;
            // Widths are counted in UTF-8 bytes, where "é" takes two. With ":61:2402150215C" (15),
            // "12,50" (5), "N541" (4) and a plain reference (16) the line has 40 bytes, so six
            // blanks bring it to 46 and the name starts at byte 47.
            regel += Conversie::sHerhaal(QStringLiteral(" "), 46 - regel.toUtf8().size());
            regel += b.naam + Conversie::sHerhaal(QStringLiteral(" "), 34 - b.naam.toUtf8().size());
            uit.regel(regel);
            return;
        }
        case Regel61::Asn: {
            uit.regel(kop + bedrag + QStringLiteral("NIOB") + referentie16(b.tegrek));
            const QStringView naam = QStringView(b.naam).trimmed();
            if (!naam.isEmpty()) uit.vervolgregel(naam);
            return;
        }
        case Regel61::Triodos:
            uit.regel(kop + bedrag + QStringLiteral("N000NONREF"));
            return;
        case Regel61::KnabGestructureerd:
            // referentie16 keeps slashes out of the end-to-end reference, because "//" marks where
            // the second reference begins.
            uit.regel(kop + bedrag + QStringLiteral("N650") + referentie16(b.eref) + QStringLiteral("//B6B") +
                      nullenVoor(b.rij, 13));
            return;
        case Regel61::DeutscheBank:
            uit.regel(kop + bedrag + QStringLiteral("NTRFNONREF//25-") + nullenVoor(b.rij, 6) +
                      QStringLiteral("-1"));
            return;
        case Regel61::Lanschot:
            // An account "4567" is filled up to "0000004567". "NONREF" is deliberately left
            // without padding, since informatieRegels compares with exactly that text.
            klantReferentie = b.tegrek.isEmpty() ? QStringLiteral("NONREF")
                                                 : nullenVoor(schuinVrij(rechts(b.tegrek, 10).trimmed()), 10);
            uit.regel(kop + bedrag + QStringLiteral("NXXX") + klantReferentie);
            return;
        case Regel61::PostFinance:
            uit.regel(kop + bedrag + QStringLiteral("FMSC6530000000//0758200000000000"));
            uit.regel(QStringLiteral("20") + b.datum + QStringLiteral("0005000303F0C7U000000000"));
            return;
        case Regel61::Bunq:
            uit.regel(kop + bedrag +
                      (b.tegrek.trimmed().isEmpty() ? QStringLiteral("NMSCNONREF") : QStringLiteral("NTRFNONREF")));
            return;
    }
}

// Builds the text in tekst and cuts it at the end. The Asn and Triodos cases first write lines of
// their own, including the one with ":86:", and set zonderTag to tell splitsInformatie that tekst
// carries no tag.
void informatieRegels(const Dialect& d, const Boeking& b, const QString& klantReferentie, bool alleenLeesbaar,
                      Regels& uit) {
    QString tekst;
    bool zonderTag = false;
    switch (d.informatie) {
        case Informatie::Standaard:
            tekst = standaardInformatie(b);
            break;
        case Informatie::Benm:
            // Account and description are trimmed as one piece, so a missing account leaves no
            // blank after "/REMI/".
            tekst = QStringLiteral(":86:/BENM//NAME/") + schuinVrij(b.naam) + QStringLiteral("/REMI/") +
                    bijgesneden(schuinVrij(b.tegrek) + u' ' + enkel(schuinVrij(b.omschr)));
            break;
        case Informatie::Gvc:
            tekst = gvcInformatie(b);
            break;
        case Informatie::Ing:
            tekst = ingInformatie(b);
            break;
        case Informatie::Knab:
            tekst = QStringLiteral(":86:") + enkel(b.omschr) + QStringLiteral(" REK: ") + b.tegrek.trimmed() +
                    QStringLiteral("/NAAM: ") + b.naam;
            break;
        case Informatie::Rabo:
            tekst = QStringLiteral(":86:") + bijgesneden(b.tegrek + u' ' + enkel(b.omschr));
            break;
        case Informatie::Asn: {
            // Two fixed lines before the information text.
            const QString naamregel =
                links(QStringLiteral(":86:") + b.tegrek.trimmed() + u' ' + b.naam.trimmed(), 65);
            // Filled up to 65 characters: ":86:123 Bakker" has 14 and gets 51 blanks. The line
            // after it is 65 blanks, not a text of length zero.
            uit.regel(naamregel + Conversie::sHerhaal(QStringLiteral(" "), 65 - naamregel.size()));
            uit.regel(QString(65, u' '));
            tekst = enkel(b.omschr);
            zonderTag = true;
            break;
        }
        case Informatie::Triodos:
            // Three fixed lines before the information text.
            uit.regel(u":86:000>100000000000");
            uit.regel(u">20********");
            uit.regel(QStringLiteral(">21") + zonderGroterDan(b.tegrek.trimmed()));
            // Name and description share the sub-fields: a name of 20 and a description of 30 make
            // 51 characters with the blank, 27 in >22 and 24 in >23.
            tekst = subvelden(zonderGroterDan(b.naam) + u' ' + zonderGroterDan(enkel(b.omschr)), u'>', false);
            zonderTag = true;
            break;
        case Informatie::KnabGestructureerd:
            tekst = knabInformatie(b, true);
            break;
        case Informatie::DeutscheBank:
            // The direction decides the party's tag as well as the title: the name follows /ORDP/
            // for a credit and /BENM/ for a debit.
            tekst = (credit(b) ? QStringLiteral(":86:SEPA Bijschrijving (CR) /EREF/NOTPROVIDED//ORDP/")
                               : QStringLiteral(":86:SEPA Overboeking (DT) /EREF/NOTPROVIDED//BENM/")) +
                    schuinVrij(b.naam).trimmed() + QStringLiteral(" //REMI/") +
                    enkel(schuinVrij(b.omschr)).trimmed() + QStringLiteral(" //ACCW/") +
                    schuinVrij(b.tegrek.trimmed()) + u'/';
            break;
        case Informatie::Lanschot:
            // Relies on the reference statementRegels left for this booking. Without a counter
            // account the structured form is dropped and just the description remains.
            tekst = klantReferentie == u"NONREF" ? QStringLiteral(":86:") + enkel(b.omschr).trimmed()
                                                 : knabInformatie(b, false);
            break;
        case Informatie::Bunq: {
            const QString tegrek = schuinVrij(b.tegrek.trimmed());
            // Without an account the whole /IBAN/ part disappears and the text starts with
            // ":86:/NAME/". Blanks only count as no account, as in the Bunq case of
            // statementRegels.
            tekst = QStringLiteral(":86:") +
                    (tegrek.isEmpty() ? QString() : QStringLiteral("/IBAN/") + tegrek) +
                    QStringLiteral("/NAME/") + schuinVrij(b.naam).trimmed() + QStringLiteral("/REMI/") +
                    enkel(schuinVrij(b.omschr)).trimmed();
            break;
        }
    }
    // This has to come before the cutting, so that line lengths are measured on the text that is
    // really written.
    if (alleenLeesbaar) tekst = Conversie::sAlleenLeesbaar(tekst);
    if (d.splitsing == Splitsing::EenRegel)
        uit.regel(tekst);
    else
        splitsInformatie(uit, tekst, d.splitsing == Splitsing::Tag86Herhaald, zonderTag);
}

}  // namespace Mt940
