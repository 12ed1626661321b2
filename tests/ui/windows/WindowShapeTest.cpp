/*
 * Opens five windows one after another and checks what they share: a fixed size, a close box
 * without minimise or maximise buttons, and no reaction to Escape, Return or Enter. A table gives
 * each window's name, factory and size. For each row runModal starts the dialog's loop, runs the
 * checks inside it and then closes the dialog; the result code and the recorded messages are
 * checked after that.
 */
#include "tests/ui/windows/AccountWindowsFixture.h"
#include "ui/windows/WindowAccNoTranformatie.h"
#include "ui/windows/WindowBankrekeningenTonen.h"
#include "ui/windows/WindowCodesTonen.h"
#include "ui/windows/WindowGenerateIBAN.h"
#include "ui/windows/fBanknrInvoer.h"

#include <QTest>

using WindowShapeTest = AccountWindowsTest;

TEST_F(WindowShapeTest, NeitherReturnNorEscapeClosesAWindowAndOnlyTheCloseBoxIsOffered) {
    const struct {
        const char* name;
        std::function<QDialog*()> make;
        QSize size;
    } windows[] = {
        {"fBanknrInvoer", [] { return static_cast<QDialog*>(fBanknrInvoer::ImplicitInstance()); }, {524, 281}},
        {"WindowGenerateIBAN", [] { return static_cast<QDialog*>(WindowGenerateIBAN::ImplicitInstance()); }, {404, 230}},
        {"WindowAccNoTranformatie", [] { return static_cast<QDialog*>(WindowAccNoTranformatie::ImplicitInstance()); },
         {745, 492}},
        {"WindowBankrekeningenTonen",
         [] { return static_cast<QDialog*>(WindowBankrekeningenTonen::ImplicitInstance()); }, {688, 384}},
        {"WindowCodesTonen", [] { return static_cast<QDialog*>(WindowCodesTonen::ImplicitInstance()); }, {688, 384}},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        QDialog* dialog = w.make();
        EXPECT_EQ(dialog->objectName(), QString::fromLatin1(w.name));
        bool open = false;
        const int result = runModal(dialog, [&](QDialog* d) {
            // The focused child gets the keys as well as the dialog itself; it can be null when
            // nothing has the focus.
            for (QWidget* target : {static_cast<QWidget*>(d), d->focusWidget()}) {
                if (!target) continue;
                QTest::keyClick(target, Qt::Key_Escape);
                QTest::keyClick(target, Qt::Key_Return);
                QTest::keyClick(target, Qt::Key_Enter);
            }
            // Read before runModal closes the dialog. Escape would also end it with Rejected, so
            // the result alone could not tell a key press from the close box.
            open = d->isVisible();
            EXPECT_EQ(d->minimumSize(), w.size);
            EXPECT_EQ(d->maximumSize(), w.size);
            const Qt::WindowFlags flags = d->windowFlags();
            EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
            EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
            // A push button in a QDialog is auto-default unless told otherwise, and Return would
            // then click it.
            for (QPushButton* b : d->findChildren<QPushButton*>()) {
                EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();
                EXPECT_FALSE(b->isDefault()) << b->objectName().toStdString();
            }
        });
        EXPECT_TRUE(open);
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_TRUE(recorder.messages.empty());
        settle();
    }
}
