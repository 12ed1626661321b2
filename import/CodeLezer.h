#pragma once

#include "import/ImportEngine.h"
#include "import/Tekst.h"

#include <QString>

#include <algorithm>

namespace Conversie::importengine {

// Reads processing options (a Code) from a position counted from 1 that the caller keeps, so that
// the reading can go on where it stopped on an earlier line.
class CodeLezer {
public:
    CodeLezer(const QString& code, int& pos) : code_(code), pos_(pos) {}

    bool voorbijEinde() const { return pos_ > code_.size(); }
    QChar teken(int verder = 0) const { return Tekst::cTeken(code_, pos_ + verder); }
    void stap(int n) { pos_ += n; }
    int positie() const { return pos_; }
    void zet(int p) { pos_ = p; }

    // n characters (fewer at the end of the Code); the position moves by n.
    QString tekens(int n) {
        const QString t = Tekst::sDeel(code_, pos_, n);
        pos_ += n;
        return t;
    }
    int cijfers(int n) { return iGetal(tekens(n)); }
    // Two digits giving a length, then exactly that many characters.
    QString tekst() { return tekens(std::max(cijfers(2), 0)); }

private:
    const QString& code_;
    int& pos_;
};

}  // namespace Conversie::importengine
