/*
 * Finds an editor program and starts it on one file, through the installed starter or, without
 * one, a detached process.
 */
#include "platform/TextEditor.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace platform {

namespace {

class DetachedStarter : public ProgramStarter {
public:
    bool start(const QString& program, const QStringList& arguments) override {
        return QProcess::startDetached(program, arguments);
    }
};

// Returning a reference to the static pointer lets setProgramStarter assign through it. The
// starter is not owned, so it must outlive its use.
ProgramStarter*& installed() {
    static ProgramStarter* starter = nullptr;
    return starter;
}

}  // namespace

QString textEditorProgram() {
    const QString gekozen = qEnvironmentVariable("KASTREL_EDITOR");
    // The value is one program name and is not split: "gedit --wait" would be sought as a program
    // of that whole name.
    if (!gekozen.isEmpty()) return gekozen;
#ifdef Q_OS_WIN
    return QStringLiteral("notepad.exe");
#else
    // Order is preference: xdg-open comes last, as it hands the file to whatever handler is set.
    for (const char* naam : {"gnome-text-editor", "gedit", "kate", "kwrite", "mousepad", "xed", "pluma",
                             "featherpad", "leafpad", "xdg-open"}) {
        const QString pad = QStandardPaths::findExecutable(QString::fromLatin1(naam));
        if (!pad.isEmpty()) return pad;
    }
    return {};
#endif
}

bool openInTextEditor(const QString& file) {
    const QString program = textEditorProgram();
    if (program.isEmpty()) return false;
    const QStringList arguments{QDir::toNativeSeparators(file)};
    if (ProgramStarter* starter = installed()) return starter->start(program, arguments);
    DetachedStarter detached;
    return detached.start(program, arguments);
}

void setProgramStarter(ProgramStarter* starter) { installed() = starter; }

}  // namespace platform
