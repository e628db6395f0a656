#pragma once
// A process that has ended, as a killed window has: its id is free again (for a while). POSIX
// only, as the tests that include it.
#include <sys/wait.h>
#include <unistd.h>

#include "core/recovery/RecoveryFiles.h"

inline TProcessMark EndedProcess() {
    const pid_t Child = ::fork();
    if (Child == 0)
        ::_exit(0);
    ::waitpid(Child, nullptr, 0);
    return {Child, 0};
}
