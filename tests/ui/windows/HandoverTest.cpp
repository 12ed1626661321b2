/*
 * Checks how dialogs trade values with their opener through shared strings instead of parameters.
 * The opener fills sDialoogTekst and sDialoogWaarde, ImplicitInstance() moves them into the window
 * and empties them, and a confirmed input dialog writes "OK" and the value back into the same two
 * strings. The pick list works from the table dsSelectie and answers in sSelectieResultaat. Each
 * table of cases runs one dialog through its possible endings, so the strings have to be set up
 * again on every pass.
 */
#include "import/LeesBankbestand.h"
#include "tests/ui/windows/WindowTest.h"
#include "ui/support/DialogHandover.h"
#include "ui/windows/DateInputWindow.h"
#include "ui/windows/ShowInfotextWindow.h"
#include "ui/windows/TextInputWindow.h"
#include "ui/windows/WindowSelectGeneral.h"

#include <QDate>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using Conversie::sDialoogTekst;
using Conversie::sDialoogWaarde;
using Conversie::sSelectieResultaat;

class HandoverTest : public WindowTest {};

namespace {

// The ways a dialog can end. Sluitknop has no button to click: its callbacks return with the
// window open and leave the closing to runModal.
enum class Einde { Ok, Return, Annuleren, Sluitknop };

const char* naam(Einde e) {
    switch (e) {
    case Einde::Ok: return "OK";
    case Einde::Return: return "Return";
    case Einde::Annuleren: return "Annuleren";
    case Einde::Sluitknop: return "close box";
    }
    // Reached only for a value outside the four enumerators. The switch has no default, so a
    // compiler can warn when an enumerator is added without a name.
    return "";
}

// One ending with what must be found afterwards: tekst is expected in sDialoogTekst and waarde in
// sDialoogWaarde. After a cancelled dialog both are empty, so an opener can tell a refusal from a
// confirmed value by the "OK".
struct TextCase {
    Einde einde;
    bool accepted;
    const char* tekst;
    const char* waarde;
};

}  // namespace

TEST_F(HandoverTest, TextInputDialog) {
    const TextCase cases[] = {
        {Einde::Ok, true, "OK", "  Jan Jansen "},
        {Einde::Return, true, "OK", "  Jan Jansen "},
        {Einde::Annuleren, false, "", ""},
        {Einde::Sluitknop, false, "", ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(naam(c.einde));
        sDialoogTekst = QStringLiteral("Naam");
        // The surrounding spaces are part of the test: they must show up in the field and come
        // back untrimmed.
        sDialoogWaarde = QStringLiteral("  Jan Jansen ");
        TextInputWindow* w = TextInputWindow::ImplicitInstance();
        EXPECT_EQ(w->LBdialoog()->text(), QStringLiteral("Naam"));
        EXPECT_EQ(w->TFinput()->toPlainText(), QStringLiteral("  Jan Jansen "));
        // Both strings are already empty once the window exists, so a dialog that is cancelled
        // later has nothing of the question left to hand back.
        EXPECT_TRUE(sDialoogTekst.isEmpty());
        EXPECT_TRUE(sDialoogWaarde.isEmpty());
        // An earlier exchange's "OK" must not count as this one's answer.
        sDialoogTekst = QStringLiteral("OK");
        const int code = runModal(w, [&](QDialog*) {
            sDialoogTekst.clear();
            switch (c.einde) {
            case Einde::Ok: w->PBok()->click(); break;
            // The key goes to the text field itself, which must treat Return as OK and not add a
            // line to the value.
            case Einde::Return: QTest::keyClick(w->TFinput(), Qt::Key_Return); break;
            case Einde::Annuleren: w->PBannuleren()->click(); break;
            case Einde::Sluitknop: break;
            }
        });
        EXPECT_EQ(code == QDialog::Accepted, c.accepted);
        EXPECT_EQ(sDialoogTekst, QString::fromUtf8(c.tekst));
        EXPECT_EQ(sDialoogWaarde, QString::fromUtf8(c.waarde));
        settle();
    }
}

TEST_F(HandoverTest, DateInputDialog) {
    const TextCase cases[] = {
        {Einde::Ok, true, "OK", "2024-03-05"},
        {Einde::Annuleren, false, "", ""},
        {Einde::Sluitknop, false, "", ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(naam(c.einde));
        sDialoogTekst = QStringLiteral("Boekdatum");
        sDialoogWaarde = QStringLiteral("2024-03-05");
        DateInputWindow* w = DateInputWindow::ImplicitInstance();
        EXPECT_EQ(w->LBdialoog()->text(), QStringLiteral("Boekdatum"));
        EXPECT_TRUE(sDialoogTekst.isEmpty());
        EXPECT_TRUE(sDialoogWaarde.isEmpty());
        const int code = runModal(w, [&](QDialog*) {
            // For Sluitknop neither condition holds and the dialog stays open for runModal to
            // close.
            if (c.einde == Einde::Ok) w->PBok()->click();
            if (c.einde == Einde::Annuleren) w->PBannuleren()->click();
        });
        EXPECT_EQ(code == QDialog::Accepted, c.accepted);
        EXPECT_EQ(sDialoogTekst, QString::fromUtf8(c.tekst));
        EXPECT_EQ(sDialoogWaarde, QString::fromUtf8(c.waarde));
        settle();
    }
    // An empty date comes back as today's.
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<DateInputWindow*>(QApplication::activeModalWidget())) d->PBok()->click();
    });
    EXPECT_EQ(DateInputWindow::vraag(QString(), QString()), QDate::currentDate().toString(u"yyyy-MM-dd"));
}

TEST_F(HandoverTest, InformationWindowHandsNothingBack) {
    for (Einde e : {Einde::Ok, Einde::Return, Einde::Annuleren, Einde::Sluitknop}) {
        SCOPED_TRACE(naam(e));
        sDialoogTekst = QStringLiteral("Kop");
        sDialoogWaarde = QStringLiteral("regel 1\r\nregel 2");
        ShowInfotextWindow* w = ShowInfotextWindow::ImplicitInstance();
        EXPECT_EQ(w->LBdialoog()->text(), QStringLiteral("Kop"));
        // The editor stores line ends as a single newline, so the "\r\n" put in reads back as
        // "\n".
        EXPECT_EQ(w->TFinput()->toPlainText(), QStringLiteral("regel 1\nregel 2"));
        runModal(w, [&](QDialog*) {
            switch (e) {
            case Einde::Ok: w->PBok()->click(); break;
            case Einde::Return: QTest::keyClick(w->TFinput(), Qt::Key_Return); break;
            case Einde::Annuleren: w->PBannuleren()->click(); break;
            case Einde::Sluitknop: break;
            }
        });
        // Unlike the input dialogs, OK leaves no "OK" behind here: both strings are empty after
        // each of the four endings.
        EXPECT_TRUE(sDialoogTekst.isEmpty());
        EXPECT_TRUE(sDialoogWaarde.isEmpty());
        settle();
    }
}

namespace {

// Builds a two-column table of two currencies. AddCell takes row and column counted from 1, and
// the cell texts begin with a space that must not be part of the answer: " USD" is picked as
// "USD".
std::shared_ptr<Dataset> currencies() {
    auto ds = std::make_shared<Dataset>();
    ds->AddHead(QStringLiteral("ISOCODE"), 4);
    ds->AddHead(QStringLiteral("Valuta"), 1);
    ds->AddCell(QStringLiteral(" EUR"), 1, 1);
    ds->AddCell(QStringLiteral(" Euro"), 1, 2);
    ds->AddCell(QStringLiteral(" USD"), 2, 1);
    ds->AddCell(QStringLiteral(" US Dollar"), 2, 2);
    return ds;
}

struct PickCase {
    const char* what;
    // Counts rows in the list, where row 0 is the filter row and data starts at 1; 2 is therefore
    // the USD row.
    int selectRow;  // -1: none
    const char* filter;
    bool cancel;
    bool accepted;
    const char* answer;
};

}  // namespace

TEST_F(HandoverTest, PickList) {
    const PickCase cases[] = {
        {"OK on a data row", 2, "", false, true, "USD"},
        {"OK without a selection", -1, "", false, true, ""},
        {"OK on the filter row", 0, "us", false, true, "us"},
        {"Annuleren", 2, "", true, false, "**ANUL**"},
        {"close box after an earlier pick", 1, "", false, false, "**ANUL**"},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.what);
        sSelectieResultaat = QStringLiteral("EUR");
        Conversie::dsSelectie = currencies();
        WindowSelectGeneral* w = WindowSelectGeneral::ImplicitInstance();
        // Creating the window already replaces the old answer "EUR" with the cancel mark. Closing
        // without a choice then reads as cancelled, while OK without a selection gives an empty
        // answer.
        EXPECT_EQ(sSelectieResultaat, QStringLiteral("**ANUL**"));
        const bool closeBox = QByteArray(c.what).startsWith("close box");
        const int code = runModal(w, [&](QDialog*) {
            QTableView* lijst = w->LBselectGeneral();
            // The filter text goes into the first cell of row 0 before that row is selected; OK on
            // it then answers with the typed "us" itself. An empty filter leaves the cell
            // untouched.
            if (*c.filter) lijst->model()->setData(lijst->model()->index(0, 0), QString::fromUtf8(c.filter));
            if (c.selectRow >= 0) lijst->selectRow(c.selectRow);
            if (closeBox) return;
            (c.cancel ? w->PBannuleren() : w->PBok())->click();
        });
        EXPECT_EQ(code == QDialog::Accepted, c.accepted);
        EXPECT_EQ(sSelectieResultaat, QString::fromUtf8(c.answer));
        settle();
    }
    // The table stays with its opener.
    EXPECT_EQ(Conversie::dsSelectie->colcount, 2);
}
