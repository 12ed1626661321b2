#include "app/BatchHost.h"

BatchHost::BatchHost(FILE* uit) : uit_(uit) {}

void BatchHost::line(const QString& text) {
    QString regel = text;
    regel.replace(QStringLiteral("\r\n"), QStringLiteral(" / "));
    regel.replace(u'\n', QStringLiteral(" / "));
    regel.replace(u'\r', u' ');
    uit_ << regel << '\n';
    uit_.flush();
}

int BatchHost::message(const QString& text, const QStringList&, const QString& title) {
    shown_ << text;
    line(title.isEmpty() ? text : title + QStringLiteral(": ") + text);
    return 0;
}

bool BatchHost::askAccount(QString&, QString&) { return false; }
