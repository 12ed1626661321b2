// The window module's entry: the program loads it for the window road only.
#include "app/Startup.h"
#include "app/Venster.h"

#include <QApplication>

extern "C" __attribute__((visibility("default"))) int kastrel_venster_main(int* argc, char** argv) {
    QApplication app(*argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Kastrel"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.11"));
    Kastrel::ZetVensterweg(&Kastrel::StartVenster);
    return Kastrel::Start(QCoreApplication::arguments());
}
