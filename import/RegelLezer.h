#pragma once

#include "import/Tekst.h"

#include <QString>

#include <algorithm>

namespace Conversie::importengine {

// Reads a recognition rule from position 1 on. A small number is one character: its code minus 31;
// a text is a length, then that many characters.
class RegelLezer {
public:
    explicit RegelLezer(const QString& regel) : regel_(regel) {}

    qsizetype positie() const { return pos_; }
    void zet(qsizetype p) { pos_ = p; }
    bool voorbijEinde() const { return pos_ > regel_.size(); }
    QChar teken() const { return Tekst::cTeken(regel_, pos_); }
    int getal() { return getalOp(pos_++); }
    int getalOp(qsizetype p) const {
        const QChar c = Tekst::cTeken(regel_, p);
        return c.isNull() ? 0 : int(c.unicode()) - 31;
    }
    // A length character, then that many characters (what is left of the rule when it ends sooner).
    // The position moves by the declared length.
    QString tekst(int* lengte = nullptr) {
        const int k = std::max(getal(), 0);
        if (lengte) *lengte = k;
        const QString t = Tekst::sDeel(regel_, pos_, k);
        pos_ += k;
        return t;
    }

private:
    const QString& regel_;
    qsizetype pos_ = 1;
};

}  // namespace Conversie::importengine
