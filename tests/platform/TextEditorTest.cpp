// The written file opens in a text editor started as a program with the file as its one argument.
#include "platform/TextEditor.h"
#include "tests/support/FakeProgramStarter.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Sets the variable for one scope. The destructor also runs when an ASSERT leaves the test early,
// so the choice does not leak into the next test. A value from before is not put back, only
// removed.
struct EditorVariable {
    explicit EditorVariable(const char* value) { qputenv("KASTREL_EDITOR", value); }
    ~EditorVariable() { qunsetenv("KASTREL_EDITOR"); }
};

TEST(TextEditor, TheFileIsOneArgumentWhateverItsName) {
    EditorVariable editor("/usr/bin/mijn-editor");
    FakeProgramStarter starter;
    const char* names[] = {"/data/afschrift.sta", "/data/Klant A/maart 2024.sta", "/data/a;rm -rf ~;'b\".sta",
                           "/data/$(whoami)`id`.940"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // Emptied each round so that the size of 1 counts this name alone. The list of programs is
        // not emptied here, hence last() below.
        starter.calls.clear();
        EXPECT_TRUE(platform::openInTextEditor(QString::fromUtf8(name)));
        ASSERT_EQ(starter.calls.size(), 1);
        // Split at its blanks, "/data/Klant A/maart 2024.sta" would arrive as three arguments and
        // fail here.
        EXPECT_EQ(starter.calls[0], QStringList{QDir::toNativeSeparators(QString::fromUtf8(name))});
        EXPECT_EQ(starter.programs.last(), u"/usr/bin/mijn-editor");
    }
    starter.answer = false;
    EXPECT_FALSE(platform::openInTextEditor(QStringLiteral("/data/x.sta"))) << "a failed start is told";
}

TEST(TextEditor, WithoutAChoiceAnEditorOfTheSystemIsTaken) {
    qunsetenv("KASTREL_EDITOR");
    FakeProgramStarter starter;
    const QString program = platform::textEditorProgram();
    // Whether an editor is found depends on the machine, so both outcomes are accepted, each with
    // its own rule.
    if (program.isEmpty()) {
        EXPECT_FALSE(platform::openInTextEditor(QStringLiteral("/data/x.sta")));
        EXPECT_TRUE(starter.calls.isEmpty()) << "nothing to start, nothing started";
        return;
    }
    EXPECT_TRUE(QDir::isAbsolutePath(program)) << program.toStdString();
    EXPECT_TRUE(platform::openInTextEditor(QStringLiteral("/data/x.sta")));
    EXPECT_EQ(starter.programs, QStringList{program});
}

}  // namespace
