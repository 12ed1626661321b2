/*
 * Condenses a semicolon-separated order settlement into at most three lines per order: the order
 * total, the commission total and the payment. BundelOrderAfrekening adds up the amounts in cents
 * per order and type, keeping the fields of the order's first accepted line as a template. After
 * the last input line, uitvoerRegel fills that template once for each total that is not 0. The
 * header passes through unchanged, and the global iAantalRegels is set to the size of the result.
 */
#include "import/SpecialeFormaten.h"

#include "core/Conversie.h"
#include "core/ErrorLog.h"
#include "core/Geld.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace SpecialeFormaten {

namespace {

// Higher than the highest position used below, 13, so a line that passes this count can be indexed
// by all the kVeld constants.
constexpr qsizetype kMinVelden = 15;
constexpr qsizetype kVeldDatum = 0;
constexpr qsizetype kVeldBoekdatum = 2;
constexpr qsizetype kVeldOrder = 4;
constexpr qsizetype kVeldLabel = 10;
constexpr qsizetype kVeldSoort = 11;
constexpr qsizetype kVeldBedrag = 13;
constexpr qsizetype kMaxLogTekst = 80;

// The values serve as indexes into Order::centen, so they must stay 0, 1 and 2.
enum class Totaal { Order, Commissie, Betaling };

// Transaction types by case-folded text; the whole field must match.
const QHash<QString, Totaal>& soorten() {
    static const QHash<QString, Totaal> tabel = [] {
        QHash<QString, Totaal> t;
        // Refunds share the total of the charge they undo and are simply added, so they lower it
        // only through a negative amount: 2000, 420 and -500 cents give 1920.
        for (const char* s : {"Order amount", "Order amount tax", "Shipping charges", "Shipping tax",
                              "Order amount refund", "Order amount tax refund", "Shipping charge refund",
                              "Shipping tax refund"})
            t.insert(QString::fromLatin1(s).toCaseFolded(), Totaal::Order);
        for (const char* s : {"Commission", "Commission tax", "Commission refund", "Commission tax refund"})
            t.insert(QString::fromLatin1(s).toCaseFolded(), Totaal::Commissie);
        t.insert(QStringLiteral("payment"), Totaal::Betaling);
        return t;
    }();
    return tabel;
}

QString logTekst(const QString& tekst) {
    return tekst.size() <= kMaxLogTekst ? tekst : tekst.left(kMaxLogTekst) + QStringLiteral("...");
}

// A line of separators and blanks only carries nothing to lose.
bool isLeeg(const QString& regel) {
    for (QChar c : regel)
        if (c != u';' && !c.isSpace()) return false;
    return true;
}

void logFout(const QString& tekst) {
    ErrorLog::bFoutGelogd = true;
    ErrorLog::AddError(tekst);
}

struct Order {
    QStringList sjabloon;  // fields of the order's first accepted line
    qint64 centen[3] = {0, 0, 0};  // indexed by Totaal
};

QString uitvoerRegel(const Order& order, Totaal totaal) {
    QStringList velden = order.sjabloon;
    switch (totaal) {
        case Totaal::Order:
            velden[kVeldLabel] = QStringLiteral("Order incl. tax + shipping");
            velden[kVeldSoort] = QStringLiteral("Order total");
            break;
        case Totaal::Commissie:
            velden[kVeldLabel] = QStringLiteral("Commission incl. tax");
            velden[kVeldSoort] = QStringLiteral("Commission total");
            break;
        case Totaal::Betaling:
            velden[kVeldBoekdatum] = velden[kVeldDatum];
            break;
    }
    velden[kVeldBedrag] = Geld::sTekst(order.centen[int(totaal)], u'.');
    return velden.join(u';');
}

}  // namespace

// Orders are told apart by their whole identifier, letter case included, and are written in the
// order of their first line. Line numbers in the log count the header as line 1. A rejected line
// (unreadable amount) neither adds to a total nor becomes the order's template.
QStringList BundelOrderAfrekening(const QStringList& regels) {
    if (regels.isEmpty()) return {};

    std::vector<Order> orders;
    // Holds positions rather than pointers, because orders may move its elements when it grows.
    QHash<QString, size_t> orderIndex;

    for (qsizetype i = 1; i < regels.size(); ++i) {
        const QString& regel = regels[i];
        const QString regelnummer = QString::number(i + 1);
        QStringList velden = regel.split(u';');
        if (velden.size() < kMinVelden) {
            if (!isLeeg(regel))
                logFout(QStringLiteral("Orderafrekening regel %1: %2 velden in plaats van minstens %3, regel overgeslagen: %4")
                            .arg(regelnummer)
                            .arg(velden.size())
                            .arg(kMinVelden)
                            .arg(logTekst(regel)));
            continue;
        }

        const QString orderId = velden[kVeldOrder];
        const auto soort = soorten().constFind(velden[kVeldSoort].toCaseFolded());
        // An unknown type gets 0 without its amount being read, so the line is not logged as
        // unreadable and can still open an order below.
        const std::optional<qint64> bedrag = soort != soorten().cend() ? Geld::iOrderbedrag(velden[kVeldBedrag]) : 0;
        if (!bedrag) {
            logFout(QStringLiteral("Orderafrekening regel %1, order \"%2\": bedrag \"%3\" is onleesbaar, "
                                   "regel niet meegeteld")
                        .arg(regelnummer, logTekst(orderId), logTekst(velden[kVeldBedrag])));
            continue;
        }

        auto gevonden = orderIndex.constFind(orderId);
        size_t o = 0;
        if (gevonden == orderIndex.cend()) {
            o = orders.size();
            orderIndex.insert(orderId, o);
            // velden is moved away here, so the order identifier and the amount had to be taken
            // out of it above.
            orders.push_back(Order{std::move(velden), {0, 0, 0}});
        } else {
            o = *gevonden;
        }
        // Comes after the order is registered: a line of unknown type adds nothing, but may
        // already have set the order's place and template.
        if (soort == soorten().cend()) continue;

        qint64& totaal = orders[o].centen[int(*soort)];
        qint64 som = 0;
        // The sum goes to som first, so on overflow the total keeps its earlier value and only
        // this line is left out.
        if (__builtin_add_overflow(totaal, *bedrag, &som)) {
            logFout(QStringLiteral("Orderafrekening regel %1, order \"%2\": totaal te groot, regel niet meegeteld")
                        .arg(regelnummer, logTekst(orderId)));
            continue;
        }
        totaal = som;
    }

    QStringList uit;
    uit.reserve(qsizetype(1 + 3 * orders.size()));
    uit.append(regels[0]);
    for (const Order& order : orders) {
        for (Totaal totaal : {Totaal::Order, Totaal::Commissie, Totaal::Betaling}) {
            // A total of 0 gives no line, so a charge that is fully refunded disappears, and so
            // does an order whose three totals are all 0.
            if (order.centen[int(totaal)] != 0) uit.append(uitvoerRegel(order, totaal));
        }
    }
    // Counts the header too: two orders with 3 and 1 totals give 5.
    Conversie::iAantalRegels = int(uit.size());
    return uit;
}

}  // namespace SpecialeFormaten
