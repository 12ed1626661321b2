#pragma once

#include <functional>

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// A child process that takes a lock and holds it until it is killed: its pid once it holds the lock,
// -1 when it could not take it (the child is then gone).
inline pid_t houderDieBlijft(const std::function<bool()>& neem) {
    int pijp[2];
    if (::pipe(pijp) != 0) return -1;
    const pid_t kind = ::fork();
    if (kind == 0) {
        ::close(pijp[0]);
        const char antwoord = neem() ? 'j' : 'n';
        if (::write(pijp[1], &antwoord, 1) != 1) ::_exit(1);
        for (;;) ::pause();
    }
    ::close(pijp[1]);
    char antwoord = 0;
    const bool gehouden = kind > 0 && ::read(pijp[0], &antwoord, 1) == 1 && antwoord == 'j';
    ::close(pijp[0]);
    if (!gehouden && kind > 0) {
        ::kill(kind, SIGKILL);
        ::waitpid(kind, nullptr, 0);
    }
    return gehouden ? kind : -1;
}
