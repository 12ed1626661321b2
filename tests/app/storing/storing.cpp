// The program with a fault at one step of publishing a statement. KASTREL_STORING names the step
// ("voor-commit", "commit" or "voor-hernoemen") and what happens there after a colon: "stop" kills
// the process on the spot, "faal" makes the step fail.
#include "app/Startup.h"
#include "settings/Publicatie.h"

#include <QCoreApplication>

#include <signal.h>
#include <unistd.h>

namespace {

Conversie::PublicatieStap stap = Conversie::PublicatieStap::VoorCommit;
bool stop = false;
bool actief = false;

bool storing(Conversie::PublicatieStap s) {
    if (!actief || s != stap) return true;
    if (stop) ::kill(::getpid(), SIGKILL);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Kastrel"));
    const QString opdracht = qEnvironmentVariable("KASTREL_STORING");
    const QString naam = opdracht.section(u':', 0, 0);
    const struct {
        const char16_t* naam;
        Conversie::PublicatieStap stap;
    } stappen[] = {{u"voor-commit", Conversie::PublicatieStap::VoorCommit},
                   {u"commit", Conversie::PublicatieStap::Commit},
                   {u"voor-hernoemen", Conversie::PublicatieStap::VoorHernoemen}};
    for (const auto& s : stappen)
        if (naam == QStringView(s.naam)) {
            stap = s.stap;
            actief = true;
        }
    stop = opdracht.section(u':', 1) == u"stop";
    Conversie::ZetPublicatieStoring(&storing);
    return Kastrel::Start(QCoreApplication::arguments());
}
