#include "import/workbook/Readers.h"

namespace Conversie::workbook {

const Readers kLezers = {&readXls, &readXlsx, &readXlsData, &readXlsxData};

}  // namespace Conversie::workbook
