#pragma once

#include "platform/TextEditor.h"

#include <QList>
#include <QStringList>

// Records the programs the program would start (the text editor) instead of starting them; installed
// for the lifetime of the object.
class FakeProgramStarter : public platform::ProgramStarter {
public:
    FakeProgramStarter() { platform::setProgramStarter(this); }
    ~FakeProgramStarter() override { platform::setProgramStarter(nullptr); }
    FakeProgramStarter(const FakeProgramStarter&) = delete;
    FakeProgramStarter& operator=(const FakeProgramStarter&) = delete;

    bool start(const QString& program, const QStringList& arguments) override {
        programs << program;
        calls << arguments;
        return answer;
    }

    QStringList programs;
    QList<QStringList> calls;
    bool answer = true;
};
