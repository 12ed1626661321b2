/*
 * Reads the operating system's name and version numbers through a replaceable backend and serves
 * them from one lazily built object. The first getter call builds that object, whose constructor
 * queries the backend, and later getters read the stored values. Installing a backend or resetting
 * drops the object, so the next getter queries again.
 */
#include "platform/AXOSVersion.h"

#include <QFile>
#include <QRegularExpression>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/utsname.h>
#endif

namespace {

class SystemBackend : public AXOSVersion::Backend {
public:
    AXOSVersion::Numbers query() override {
        AXOSVersion::Numbers n;
#ifdef Q_OS_WIN
        using GetVersionExAFn = BOOL(WINAPI*)(OSVERSIONINFOEXA*);
        // Looked up at run time, so a missing export becomes an exception that callers can catch.
        HMODULE kernel = GetModuleHandleA("Kernel32");
        auto fn = kernel ? reinterpret_cast<GetVersionExAFn>(GetProcAddress(kernel, "GetVersionExA")) : nullptr;
        if (!fn) throw AXOSVersion::FunctionNotFound("GetVersionExA not found in Kernel32");
        OSVERSIONINFOEXA info{};
        // The call reads this size to learn which structure it was given, so it must be set first.
        info.dwOSVersionInfoSize = sizeof(info);
        fn(&info);  // a failed call leaves the zeros
        n.system = QStringLiteral("Windows");
        n.major = info.dwMajorVersion;
        n.minor = info.dwMinorVersion;
        n.build = QString::number(info.dwBuildNumber);
#else
        struct utsname u {};
        if (uname(&u) != 0) throw AXOSVersion::FunctionNotFound("uname failed");
        n.system = QString::fromLocal8Bit(u.sysname);
        n.build = QString::fromLocal8Bit(u.release);
        // Takes the two leading numbers: "6.1.0-18-amd64" gives 6 and 1. A release of another form
        // leaves both at 0, while build still holds the full text.
        static const QRegularExpression numbers(QStringLiteral("^(\\d+)\\.(\\d+)"));
        const auto m = numbers.match(n.build);
        if (m.hasMatch()) {
            n.major = m.captured(1).toUInt();
            n.minor = m.captured(2).toUInt();
        }
        QFile osRelease(QStringLiteral("/etc/os-release"));
        if (osRelease.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : osRelease.readAll().split('\n')) {
                if (line.startsWith("PRETTY_NAME=")) {
                    // 12 is the length of "PRETTY_NAME=". Trimming comes before the quote test,
                    // since a trailing blank would hide the closing quote.
                    QString value = QString::fromUtf8(line.mid(12)).trimmed();
                    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
                        value = value.mid(1, value.size() - 2);
                    n.distribution = value;
                }
            }
        }
#endif
        return n;
    }
};

std::unique_ptr<AXOSVersion::Backend>& backend() {
    static std::unique_ptr<AXOSVersion::Backend> b;
    return b;
}
std::unique_ptr<AXOSVersion>& sharedInstance() {
    static std::unique_ptr<AXOSVersion> s;
    return s;
}

}  // namespace

AXOSVersion::AXOSVersion() {
    // The backend outlives the shared object, so ResetShared() alone queries the same one again.
    if (!backend()) backend() = std::make_unique<SystemBackend>();
    const Numbers n = backend()->query();
    pMajorVersion = n.major;
    pMinorVersion = n.minor;
    pBuildPhase = n.build;
    pSystem = n.system;
    pDistribution = n.distribution;
}

// The reference holds only until the next SetBackend() or ResetShared(), which is why the public
// getters return copies.
AXOSVersion& AXOSVersion::shared() {
    // A failing constructor leaves the shared instance empty, so the next call asks again.
    if (!sharedInstance()) sharedInstance().reset(new AXOSVersion());
    return *sharedInstance();
}

// Like the other getters, this may run the first query and so let FunctionNotFound through.
QString AXOSVersion::BuildVersion() { return shared().pBuildPhase; }
qint64 AXOSVersion::MajorVersion() { return shared().pMajorVersion; }
qint64 AXOSVersion::MinorVersion() { return shared().pMinorVersion; }

// Gives, for example, "Linux 6.1 (6.1.0-18-amd64), Debian GNU/Linux 12 (bookworm)"; without a
// distribution the text ends at the bracket.
QString AXOSVersion::VersionString() {
    const AXOSVersion& v = shared();
    QString text = v.pSystem + u' ' + QString::number(v.pMajorVersion) + u'.' + QString::number(v.pMinorVersion) +
                   QStringLiteral(" (") + v.pBuildPhase + u')';
    if (!v.pDistribution.isEmpty()) text += QStringLiteral(", ") + v.pDistribution;
    return text;
}

void AXOSVersion::SetBackend(std::unique_ptr<Backend> b) {
    // With nullptr the slot is empty, and the next constructor fills it with a SystemBackend.
    backend() = std::move(b);
    sharedInstance().reset();
}

void AXOSVersion::ResetShared() { sharedInstance().reset(); }
