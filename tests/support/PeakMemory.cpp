/*
 * Forks, runs the work in the child and sends the growth back through a pipe as raw bytes; the
 * parent accepts it only if the child also exits with 0.
 */
#include "PeakMemory.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>

namespace {

std::int64_t PeakResidentBytes() {
    rusage Usage{};
    getrusage(RUSAGE_SELF, &Usage);
    return std::int64_t{Usage.ru_maxrss} * 1024; // kilobytes on Linux
}

} // namespace

std::int64_t PeakMemoryGrowth(const std::function<void()>& Work) {
    int Pipe[2];
    if (pipe(Pipe) != 0)
        return -1;
    const pid_t Child = fork();
    if (Child < 0) {
        close(Pipe[0]);
        close(Pipe[1]);
        return -1;
    }
    if (Child == 0) {
        close(Pipe[0]);
        std::int64_t Growth = -1;
        try {
            // ru_maxrss is a high-water mark, so memory that Work takes below the peak already
            // reached adds nothing.
            const std::int64_t Before = PeakResidentBytes();
            Work();
            Growth = PeakResidentBytes() - Before;
        } catch (const std::exception&) {
            _exit(1); // reported as -1 by the parent
        }
        const bool Written = write(Pipe[1], &Growth, sizeof Growth) == sizeof Growth;
        _exit(Written ? 0 : 1);
    }
    // With this write end open, read would wait forever on a child that exited without writing.
    close(Pipe[1]);
    std::int64_t Growth = -1;
    if (read(Pipe[0], &Growth, sizeof Growth) != sizeof Growth)
        Growth = -1;
    close(Pipe[0]);
    int Status = 0;
    waitpid(Child, &Status, 0);
    return WIFEXITED(Status) && WEXITSTATUS(Status) == 0 ? Growth : -1;
}
