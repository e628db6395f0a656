/*
 * Lowers only the soft limit, which a process may raise again up to the hard one; that lets the
 * guard's destructor undo what its constructor did.
 */
#include "FileSizeLimit.h"

#ifdef __unix__
#include <csignal>
#include <sys/resource.h>
#endif

TFileSizeLimit::TFileSizeLimit(unsigned long Bytes) {
#ifdef __unix__
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return;
    Saved = limit.rlim_cur;
    SavedHandler = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = Bytes;
    Set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    // Without a limit there is nothing to guard, and the destructor will return early, so the
    // handler goes back here.
    if (!Set)
        std::signal(SIGXFSZ, SavedHandler);
#else
    (void)Bytes;
#endif
}

TFileSizeLimit::~TFileSizeLimit() {
#ifdef __unix__
    if (!Set)
        return;
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(Saved);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SavedHandler);
#endif
}

bool LimitFileSize(unsigned long Bytes) {
#ifdef __unix__
    // An ignored signal and the limit both carry over to a program started by exec.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return false;
    limit.rlim_cur = Bytes;
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
#else
    (void)Bytes;
    return false;
#endif
}
