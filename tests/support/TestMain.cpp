#include <QCoreApplication>

#include <gtest/gtest.h>

#include "import/workbook/Readers.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The workbook readers are linked in: no module is looked for beside the test program.
    Conversie::workbook::setReaders(&Conversie::workbook::kLezers);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
