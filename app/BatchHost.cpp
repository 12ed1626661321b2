#include "app/BatchHost.h"

#include "core/Meldingen.h"

BatchHost::BatchHost(FILE* uit) : uit_(uit) {}

void BatchHost::line(const QString& text) {
    QString tekst = text;
    tekst.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A line break stays one; any other control character is written out, so that what a message
    // quotes cannot move the cursor or colour the terminal.
    const QStringList regels = tekst.split(u'\n');
    for (const QString& regel : regels) uit_ << Melding::sZichtbaar(regel) << '\n';
    uit_.flush();
}

int BatchHost::message(const QString& text, const QStringList&, const QString& title) {
    shown_ << text;
    line(title.isEmpty() ? text : title + QStringLiteral(": ") + text);
    return 0;
}

bool BatchHost::askAccount(QString&, QString&) { return false; }
