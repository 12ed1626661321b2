/*
 * Joins the recognition text and its Base64 form under two headings, with a blank line between the
 * blocks.
 */
#include "ui/main/BankInformatie.h"

#include <QByteArray>

QString BankInformatieTekst(const QString& herkenning) {
    const QString regel = QStringLiteral("\r\n");
    return QStringLiteral("Bank herkend / bank recognized:") + regel + herkenning + regel + regel +
           QStringLiteral("Base64:") + regel + QString::fromLatin1(herkenning.toUtf8().toBase64());
}
