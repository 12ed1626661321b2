#pragma once

#include "core/Conversie.h"
#include "core/ErrorLog.h"
#include "core/LineSplitter.h"
#include "import/FieldLookup.h"
#include "import/ImportState.h"
#include "tests/support/KastrelTest.h"

#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace importtest {

// The layout of the import, and one line split as the engine splits it (fields separated by "|").
inline void zetRegel(const char* layout, const QStringList& velden) {
    Conversie::sGegevens = QString::fromUtf8(layout);
    Conversie::iSplitsRegel(velden.join(u'|'), true, QStringLiteral("|"));
}

inline QString veld(int rol) { return Conversie::sGetVeld(rol); }

inline QString u8(const char* s) { return QString::fromUtf8(s); }

inline QString trace(const char* layout, const QStringList& velden) {
    return QString::fromUtf8(layout) + QStringLiteral(" / ") + velden.join(u'|');
}

// One case of a role: layout, fields, expected value.
struct RolGeval {
    const char* layout;
    QStringList velden;
    const char* verwacht;
};

inline void controleer(int rol, const RolGeval& g) {
    SCOPED_TRACE(trace(g.layout, g.velden).toStdString());
    zetRegel(g.layout, g.velden);
    EXPECT_EQ(veld(rol), u8(g.verwacht));
}

}  // namespace importtest
