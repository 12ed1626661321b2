/*
 * Works out where the settings file lives, words the messages for files there that cannot be used,
 * and clears away what interrupted rewrites left. Two checks go over the same folder:
 * sVreemdeInvoer only looks at what stands under each name, while sOnbruikbaarBestand really opens
 * the database's files and the journal. Both give the first message they reach and "" when nothing
 * stands in the way. The two path strings are shared state, emptied by the reset registered here.
 */
#include "settings/SettingsFolder.h"

#include "core/Conversie.h"
#include "core/Meldingen.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Conversie {

QString sKlantmap;
QString fInstellingenMap;

namespace {
// Its one object registers the reset during static initialisation, so a client folder of an
// earlier run does not linger after a reset.
struct Registratie {
    Registratie() {
        RegisterReset([] {
            sKlantmap.clear();
            fInstellingenMap.clear();
        });
    }
} registratie;

// The files a run opens or makes in the settings folder, the database's own beside it; the lock
// file is looked at by the lock itself.
const char* const kEigenBestanden[] = {
    "kastrel.ini", "kastrel.old", "main.key", "main.sqlite", "main.sqlite-journal", "main.sqlite-wal",
    "main.sqlite-shm", "kastrel.journal",
};
}  // namespace

// fInstellingenMap is not consulted, so the answer does not depend on that being set yet.
QString sInstellingenBestand() {
    const QString map = sKlantmap.isEmpty() ? platform::settingsFolder() : sKlantmap;
    return QDir(map).filePath(QStringLiteral("kastrel.ini"));
}

namespace {

// 463 stays the number for a kind without a case of its own.
int iGeenGewoonBestand(platform::Entry gevonden) {
    int nummer = 463;
    switch (gevonden) {
        case platform::Entry::Link:
            nummer = 458;
            break;
        case platform::Entry::Pipe:
            nummer = 459;
            break;
        case platform::Entry::Folder:
            nummer = 460;
            break;
        case platform::Entry::Device:
            nummer = 461;
            break;
        case platform::Entry::Socket:
            nummer = 462;
            break;
        default:
            break;
    }
    return nummer;
}

}  // namespace

QString sGeenGewoonBestand(const QString& pad, platform::Entry gevonden) {
    return Melding::sTekst(iGeenGewoonBestand(gevonden), {{u"[BESTAND]", Melding::sPad(pad)}});
}

// What stands under the name goes before the error, because an errno alone would not name it.
QString sReden(const QString& pad, const platform::Opened& gevonden) {
    if (platform::isForeign(gevonden.entry)) return sGeenGewoonBestand(pad, gevonden.entry);
    return Melding::sSysteemReden(gevonden.error);
}

// Makes the same choice as sReden; change the two together.
Melding::Waarde wReden(QStringView naam, const QString& pad, const platform::Opened& gevonden) {
    if (platform::isForeign(gevonden.entry))
        return Melding::wTekst(naam, iGeenGewoonBestand(gevonden.entry), {{u"[BESTAND]", Melding::sPad(pad)}});
    return Melding::wSysteemReden(naam, gevonden.error);
}

// With several foreign entries, the order of kEigenBestanden decides which one is named.
QString sVreemdeInvoer(const QString& map) {
    for (const char* naam : kEigenBestanden) {
        const QString pad = QDir(map).filePath(QString::fromLatin1(naam));
        if (const platform::Entry e = platform::entryAt(pad); platform::isForeign(e)) return sGeenGewoonBestand(pad, e);
    }
    return {};
}

}  // namespace Conversie

namespace Conversie {

// Closing a descriptor drops the POSIX locks this process holds on that file, and SQLite locks
// with those, so this belongs before a connection to the database is open.
QString sOnbruikbaarBestand(const QString& map) {
    for (const char* naam : {"main.sqlite", "main.sqlite-journal", "main.sqlite-wal", "main.sqlite-shm", "kastrel.journal"}) {
        const QString pad = QDir(map).filePath(QString::fromLatin1(naam));
        if (platform::entryAt(pad) == platform::Entry::None) continue;
        const platform::Opened o = platform::openRegular(pad, O_RDWR);
        if (o.fd >= 0) {
            // A side file or the journal is rewritten from its start: one with a second name is another
            // file of the user's, never ours to write. The database itself may well have one.
            struct stat st {};
            // A failed fstat counts as own, so only a link count that was really read can refuse a
            // file. With two names, "main.sqlite-wal" gives message 1245 while "main.sqlite"
            // passes.
            const bool eigen = ::fstat(o.fd, &st) != 0 || st.st_nlink <= 1 || QLatin1StringView(naam) == "main.sqlite";
            ::close(o.fd);
            if (!eigen)
                return Melding::sTekst(1245, {{u"[BESTAND]", Melding::sPad(pad)}, {u"[AANTAL]", QString::number(st.st_nlink)}});
            continue;
        }
        // Gone meanwhile: nothing stands in the way.
        if (o.entry == platform::Entry::None && o.error == ENOENT) continue;
        return Melding::sTekst(1244, {{u"[BESTAND]", Melding::sPad(pad)}, wReden(u"[FOUT]", pad, o)});
    }
    return {};
}

void RuimTijdelijkeBestandenOp(const QString& map) {
    const QDir dir(map);
    for (const QString& naam : dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        // "<own name>.<8 lower-case hex>.tmp"
        constexpr qsizetype kStaart = 1 + 8 + 4;
        // "main.key.0a1b2c3d.tmp" has 21 characters, so the tail of 13 begins at index 8, where
        // the dot must stand, and "main.key" is left as the own name. A name of 13 characters or
        // fewer would leave none.
        if (naam.size() <= kStaart || !naam.endsWith(QLatin1StringView(".tmp")) || naam[naam.size() - kStaart] != u'.')
            continue;
        const QString eigen = naam.left(naam.size() - kStaart);
        // The upgrade's copy of the settings file is one of them: "kastrel.ini.<date>-<time>[-n].bak".
        static const QRegularExpression reservekopie(QStringLiteral("^kastrel\\.ini\\.[0-9]{8}-[0-9]{6}(-[0-9]+)?\\.bak$"));
        bool isEigen = reservekopie.match(eigen).hasMatch();
        for (const char* e : kEigenBestanden) isEigen = isEigen || eigen == QLatin1StringView(e);
        if (!isEigen) continue;
        bool hex = true;
        for (QChar c : QStringView(naam).mid(naam.size() - kStaart + 1, 8))
            hex = hex && ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'));
        const QString pad = dir.filePath(naam);
        // The listing can also hold links to files and, through QDir::System, pipes and sockets.
        // entryAt tells these apart, so only a regular file is unlinked.
        if (hex && platform::entryAt(pad) == platform::Entry::File) ::unlink(QFile::encodeName(pad).constData());
    }
}

}  // namespace Conversie
