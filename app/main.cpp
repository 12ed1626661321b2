#include "app/Startup.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Kastrel"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.09"));
    return Kastrel::Start(QCoreApplication::arguments());
}
