#include "import/Tekst.h"

#include <algorithm>

namespace Conversie::Tekst {

namespace {

// The first occurrence of deel (as iPositie), found by its first character: for the short texts of
// a field far less work than a general search.
qsizetype iEerstePositie(QStringView tekst, QStringView deel) {
    if (deel.isEmpty()) return 0;
    const auto eind = tekst.end() - std::min(tekst.size(), deel.size() - 1);
    const QChar eerste = deel.front();
    for (auto p = std::find(tekst.begin(), eind, eerste); p != eind; p = std::find(p + 1, eind, eerste))
        if (QStringView(p, deel.size()) == deel) return p - tekst.begin();
    return -1;
}

}  // namespace

QString sZonderEerste(const QString& tekst, QStringView deel) {
    const qsizetype p = iEerstePositie(tekst, deel);
    if (p < 0 || deel.isEmpty()) return tekst;
    QString uit = tekst;
    uit.remove(p, deel.size());
    return uit;
}

QString sVervangEerste(const QString& tekst, QStringView van, QStringView naar) {
    const qsizetype p = iEerstePositie(tekst, van);
    if (p < 0 || van.isEmpty()) return tekst;
    QString uit = tekst;
    uit.replace(p, van.size(), naar.data(), naar.size());
    return uit;
}

QString sDeel(const QString& tekst, qsizetype positie, qsizetype lengte) {
    qsizetype begin = positie - 1;
    qsizetype eind = begin + lengte;  // one past the last character wanted
    if (lengte <= 0) return QString();
    if (begin < 0) begin = 0;
    if (eind > tekst.size()) eind = tekst.size();
    if (begin >= eind) return QString();
    return tekst.mid(begin, eind - begin);
}

}  // namespace Conversie::Tekst
