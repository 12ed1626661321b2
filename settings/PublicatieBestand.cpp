/*
 * Keeps a text journal of pending file names with their targets, and looks at files on disk by
 * identity and content digest. A pair is appended and synced one line at a time, read back as a
 * list, and the journal is later rewritten with just the lines still needed, or removed. Whether a
 * line is still needed depends partly on a fresh look at its pending name. No state is held in
 * memory between calls: the journal and the file system are read anew, and failures come back as
 * errno values or message text.
 */
#include "settings/PublicatieBestand.h"

#include "core/Meldingen.h"
#include "platform/FileSync.h"
#include "platform/RegularFile.h"
#include "settings/SettingsFolder.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Conversie::publicatie {

namespace {

// Percent-encoding turns blanks, line ends and the percent sign itself into %XX, so the one blank
// and the newline added here are the only separators. "a b.xml" with target "c.xml" becomes
// "a%20b.xml c.xml".
QByteArray journaalRegel(const QString& wachtend, const QString& doel) {
    return wachtend.toUtf8().toPercentEncoding() + ' ' + doel.toUtf8().toPercentEncoding() + '\n';
}

// `gevonden` tells why it could not be read.
QList<Bestand> leesJournaal(const QString& pad, bool* gelezen, platform::Opened* gevonden) {
    QList<Bestand> uit;
    const std::optional<QByteArray> inhoud = platform::readRegular(pad, gevonden);
    if (gelezen) *gelezen = inhoud.has_value();
    if (!inhoud) return uit;
    for (const QByteArray& regel : inhoud->split('\n')) {
        const QList<QByteArray> delen = regel.trimmed().split(' ');
        // The piece after the last newline is empty and gives one part, so it is skipped; so is a
        // line that broke off before its target.
        if (delen.size() != 2 || delen[0].isEmpty()) continue;
        uit.append({QString::fromUtf8(QByteArray::fromPercentEncoding(delen[0])),
                    QString::fromUtf8(QByteArray::fromPercentEncoding(delen[1])), false, {}});
    }
    return uit;
}

// Inode numbers are unique only within one device, hence both: device 5 with inode 70 gives
// "5:70".
QString sId(const struct stat& st) { return QStringLiteral("%1:%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino)); }

// The digest of the bytes read from `fd` to its end, in the form `vorm`. False with the errno of the
// read in `fout`.
bool bLeesDigest(int fd, Inhoudsdigest::Vorm vorm, QString* digest, int* fout) {
    Inhoudsdigest hash(vorm);
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            // A signal interrupted the read before any byte arrived, so trying again loses
            // nothing.
            if (errno == EINTR) continue;
            *fout = errno;
            return false;
        }
        hash.voegToe(QByteArrayView(buf, n));
    }
    *digest = hash.noot();
    return true;
}

}  // namespace

QList<Bestand> leesJournaal(const QString& pad, bool* gelezen) { return leesJournaal(pad, gelezen, nullptr); }

QList<Bestand> leesStartJournaal(const QString& journaal, QString* geblokkeerd) {
    if (platform::entryAt(journaal) == platform::Entry::None) return {};
    bool gelezen = false;
    // Opening for reading and writing tests both rights up front; the descriptor is closed unused
    // and the content is read separately.
    platform::Opened gevonden = platform::openRegular(journaal, O_RDWR);
    QList<Bestand> regels;
    if (gevonden.fd >= 0) {
        ::close(gevonden.fd);
        regels = leesJournaal(journaal, &gelezen, &gevonden);
    }
    if (!gelezen)
        *geblokkeerd = Melding::sTekst(1244, {{u"[BESTAND]", Melding::sPad(journaal)}, wReden(u"[FOUT]", journaal, gevonden)});
    return regels;
}

void ruimJournaalOp(const QString& pad, const std::function<bool(const QString&)>& houd) {
    if (pad.isEmpty() || platform::entryAt(pad) != platform::Entry::File) return;
    bool gelezen = false;
    const QList<Bestand> regels = leesJournaal(pad, &gelezen);
    if (!gelezen) return;
    QByteArray blijft;
    // Only ENOENT and ENOTDIR prove the pending file gone. A result of 0 or EACCES keeps the line
    // even when `houd` says no.
    for (const Bestand& b : regels)
        if (const int kijk = iKijk(b.wachtend); houd(b.wachtend) || (kijk != ENOENT && kijk != ENOTDIR))
            blijft += journaalRegel(b.wachtend, b.doel);
    if (blijft.isEmpty()) {
        QFile::remove(pad);
        return;
    }
    platform::writeRegular(pad, blijft, platform::Replace::File);
}

bool noteerInJournaal(const QString& pad, const Bestand& b, QString* fout) {
    // Must be asked before the open below, which creates the journal and would make it look old.
    const bool nieuw = platform::entryAt(pad) == platform::Entry::None;
    const QByteArray regel = journaalRegel(b.wachtend, b.doel);
    auto faal = [&](const QString& reden) {
        if (fout) *fout = reden + QStringLiteral(" (") + Melding::sPad(pad) + u')';
        return false;
    };
    const platform::Opened geopend = platform::openRegular(pad, O_WRONLY | O_APPEND | O_CREAT);
    if (platform::isForeign(geopend.entry)) {
        if (fout) *fout = sGeenGewoonBestand(pad, geopend.entry);
        return false;
    }
    if (geopend.fd < 0) return faal(sReden(pad, geopend));
    QFile f;
    // Once this succeeds `f` owns the descriptor and closes it on every return; until then it has
    // to be closed by hand.
    if (!f.open(geopend.fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
        ::close(geopend.fd);
        return faal(f.errorString());
    }
    if (::fchmod(geopend.fd, 0600) != 0) return faal(Melding::sSysteemReden(errno));
    // The flush hands QFile's buffer to the system; without it the sync that follows would miss
    // the line.
    if (f.write(regel) != regel.size() || !f.flush()) return faal(f.errorString());
    if (!platform::syncDescriptor(f.handle())) return faal(Melding::sSysteemReden(errno));
    f.close();
    // A new file's name lives in its folder, so syncing the file alone could still lose the
    // journal in a crash.
    if (nieuw && !platform::syncPath(QFileInfo(pad).absolutePath()))
        return faal(Melding::sSysteemReden(errno));
    return true;
}

int iKijk(const QString& pad) {
    struct stat st {};
    return ::lstat(QFile::encodeName(pad).constData(), &st) == 0 ? 0 : errno;
}

QString sIdentiteit(const QString& pad) {
    struct stat st {};
    if (::lstat(QFile::encodeName(pad).constData(), &st) != 0) return {};
    return sId(st);
}

QString sMapIdentiteit(const QString& pad) {
    struct stat st {};
    if (::stat(QFile::encodeName(pad).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    return sId(st);
}

Gezien kijkNaar(const QString& pad, Inhoudsdigest::Vorm vorm) {
    Gezien g;
    struct stat st {};
    const QByteArray naam = QFile::encodeName(pad);
    if (::lstat(naam.constData(), &st) != 0) {
        g.fout = errno;
        g.soort = g.fout == ENOENT || g.fout == ENOTDIR ? Gezien::Soort::Niets : Gezien::Soort::Fout;
        return g;
    }
    g.id = sId(st);
    if (!S_ISREG(st.st_mode)) {
        g.soort = Gezien::Soort::Anders;
        return g;
    }
    // If a link took the name since the lstat, O_NOFOLLOW makes the open fail instead of hashing
    // the link's target.
    const int fd = ::open(naam.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        g.fout = errno;
        g.soort = Gezien::Soort::Fout;
        return g;
    }
    QString digest;
    if (!bLeesDigest(fd, vorm, &digest, &g.fout)) {
        ::close(fd);
        g.soort = Gezien::Soort::Fout;
        return g;
    }
    // The name may have been given to another file meanwhile: then what was read says nothing.
    struct stat na {};
    if (::fstat(fd, &na) != 0 || sId(na) != g.id) {
        g.fout = EAGAIN;
        ::close(fd);
        g.soort = Gezien::Soort::Fout;
        return g;
    }
    ::close(fd);
    g.soort = Gezien::Soort::Bestand;
    g.digest = digest;
    return g;
}

}  // namespace Conversie::publicatie
