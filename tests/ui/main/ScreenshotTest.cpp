// The main window in each interface language: a picture for the eye, and no text that its control
// cuts off.
#include "tests/ui/main/MainWindowFixture.h"

#include "tests/support/Screenshot.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// The room a control's text needs, against the room the control has; a control that needs more
// cuts its text off.
struct Room {
    int needed;
    int available;
};

Room roomFor(QWidget* w) {
    const QFontMetrics fm(w->font());
    if (auto* box = qobject_cast<QCheckBox*>(w)) {
        QStyleOptionButton option;
        option.initFrom(box);
        const int indicator = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, box) +
                              box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, box);
        return {indicator + fm.horizontalAdvance(box->text()), box->width()};
    }
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(button);
        const int margin = 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
        return {margin + fm.horizontalAdvance(button->text()), button->width()};
    }
    auto* label = qobject_cast<QLabel*>(w);
    return {fm.horizontalAdvance(label->text()), label->width()};
}

}  // namespace

class ScreenshotTest : public MainWindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ScreenshotTest, SavesTheWindowAndCutsNoTextOff) {
    Conversie::sTaalCode = QString::fromLatin1(GetParam());
    Conversie::iMT940soort = 54;  // the longest output-type name
    Hoofdscherm& w = openWindow();
    ASSERT_EQ(w.BestandToolStripMenuItem()->text(), tekst(1));

    for (QWidget* control : w.centralWidget()->findChildren<QWidget*>()) {
        if (!qobject_cast<QCheckBox*>(control) && !qobject_cast<QPushButton*>(control) &&
            !qobject_cast<QLabel*>(control))
            continue;
        SCOPED_TRACE(control->objectName().toStdString());
        const Room room = roomFor(control);
        EXPECT_LE(room.needed, room.available);
    }
    const QString path = saveScreenshot(w, QStringLiteral("Hoofdscherm_") + QString::fromLatin1(GetParam()));
    EXPECT_GT(QFileInfo(path).size(), 0);
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, ScreenshotTest, ::testing::Values("NL", "EN", "DE", "FR"));
