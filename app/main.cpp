#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Kastrel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KASTREL_VERSION));
    std::printf("Kastrel %s\n", KASTREL_VERSION);
    return 0;
}
