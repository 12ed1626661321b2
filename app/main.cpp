#include "app/Startup.h"
#include "platform/WindowModule.h"

#include <QCoreApplication>

#include <cstdio>
#include <string>

#include <unistd.h>

namespace {

// Whether a window can be shown at all: on Linux an X or Wayland display, or a platform named
// by hand (QT_QPA_PLATFORM).
bool HeeftBeeldscherm() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

// A run without a window has written, committed and closed everything once Start returns. Tearing
// down the global tables then only costs time (a million strings freed one by one), so the process
// ends at once with the exit code after the standard streams are flushed. A sanitizer build keeps
// the normal end: its leak check runs there.
int Verlaat(int afloop) {
#if !defined(KASTREL_SANITIZE) && !defined(__SANITIZE_ADDRESS__)
    std::fflush(nullptr);
    _exit(afloop);
#endif
    return afloop;
}

// A batch run speaks for itself on standard error: the libraries' own notices (such as Qt's about
// a missing XDG_RUNTIME_DIR) are no part of what it says. A fatal message still ends the program.
void ZonderBibliotheekmeldingen(QtMsgType soort, const QMessageLogContext&, const QString& tekst) {
    if (soort != QtFatalMsg) return;
    std::fprintf(stderr, "%s\n", tekst.toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    // Only the window road makes a widget application, in the window module: a batch run needs no
    // display and loads none of the graphical libraries. Without a display the window road ends
    // with a message instead of the toolkit's abort.
    if (Kastrel::OpentVenster(arguments) && HeeftBeeldscherm()) {
        std::string fout;
        if (const platform::WindowEntry venster = platform::loadWindowModule(&fout)) return venster(&argc, argv);
        // Said before the program's texts can be loaded.
        std::fprintf(stderr, "Kastrel: de vensters van het programma kunnen niet worden geladen: %s / the program's "
                             "windows cannot be loaded: %s\n", fout.c_str(), fout.c_str());
        return Kastrel::kInstellingen;
    }
    qInstallMessageHandler(ZonderBibliotheekmeldingen);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Kastrel"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.11"));
    return Verlaat(Kastrel::Start(QCoreApplication::arguments()));
}
