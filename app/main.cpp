#include "app/Startup.h"

#include <QApplication>
#include <QCoreApplication>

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

}  // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    // Only the window road makes a widget application: a batch run needs no display at all. Without
    // a display the window road ends with a message instead of the toolkit's abort.
    if (Kastrel::OpentVenster(arguments) && HeeftBeeldscherm()) {
        QApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Kastrel"));
        QCoreApplication::setApplicationVersion(QStringLiteral("2.09"));
        return Kastrel::Start(QCoreApplication::arguments());
    }
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Kastrel"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.09"));
    return Kastrel::Start(QCoreApplication::arguments());
}
