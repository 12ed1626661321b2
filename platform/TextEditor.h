#pragma once

#include <QString>
#include <QStringList>

// Opens a written file in the system's text editor, as a program of its own: the editor program and
// the file as its one argument, never a command line for a shell.
namespace platform {

class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // Starts the program detached with these arguments; false when it could not be started.
    virtual bool start(const QString& program, const QStringList& arguments) = 0;
};

// The editor program: KASTREL_EDITOR when set, else "notepad.exe" on Windows and elsewhere the first
// text editor found on the PATH ("xdg-open" when there is none); "" when nothing is found.
QString textEditorProgram();

// Starts the editor on the file; false when there is no editor or it did not start.
bool openInTextEditor(const QString& file);

// Installs the starter openInTextEditor uses (tests); nullptr restores QProcess::startDetached.
void setProgramStarter(ProgramStarter* starter);

}  // namespace platform
