#include <QApplication>

#include <gtest/gtest.h>

#include "import/workbook/Readers.h"

// Window tests need a widget application; they run on the offscreen platform.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The workbook readers are linked in: no module is looked for beside the test program.
    Conversie::workbook::setReaders(&Conversie::workbook::kLezers);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
