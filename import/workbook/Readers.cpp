#include "import/workbook/Readers.h"

namespace Conversie::workbook {

const Readers kLezers = {&readXls, &readXlsx, &readXlsData, &readXlsxData};

QString encryptedPackageMessage() {
    return QStringLiteral("It is not a xls file. Het is een versleutelde werkmap; sla hem op als .xlsx zonder "
                          "wachtwoord / it is an encrypted workbook; save it as .xlsx without a password");
}

}  // namespace Conversie::workbook
