#pragma once

#include <QString>

#include <memory>
#include <stdexcept>

// The operating-system version, asked once per run.
class AXOSVersion {
public:
    // Raised when the OS offers no way to ask for its version.
    class FunctionNotFound : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    struct Numbers {
        QString system;  // "Windows", "Linux", ...
        quint32 major = 0;
        quint32 minor = 0;
        QString build;   // decimal build number, or the kernel release
        QString distribution;  // e.g. "Debian GNU/Linux 12 (bookworm)"; empty on Windows
    };

    // Where the numbers come from; replaceable for tests.
    class Backend {
    public:
        virtual ~Backend() = default;
        virtual Numbers query() = 0;  // may throw FunctionNotFound
    };

    static QString BuildVersion();
    static qint64 MajorVersion();
    static qint64 MinorVersion();
    static QString VersionString();

    // Installs a backend and forgets the shared instance (nullptr: the system's own backend).
    static void SetBackend(std::unique_ptr<Backend> backend);
    static void ResetShared();

private:
    AXOSVersion();
    static AXOSVersion& shared();

    QString pBuildPhase;
    qint64 pMajorVersion = 0;
    qint64 pMinorVersion = 0;
    QString pSystem;
    QString pDistribution;
};
