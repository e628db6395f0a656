#include "PluginProcess.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>

#include "Session.h"
#include "core/generation/GeneratorHost.h"

#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

std::string NotWritten(const std::string& How, const std::string& OutputName) {
    return "the generator " + How + " during the generation; " + OutputName + " not written";
}

#ifndef _WIN32

// What the child sends when the work is over: its outcome, then the message and the
// detail. Only the parent reads it, from the child it made of the same program.
enum class TOutcome : uint8_t { Done = 1, CommandFailed, PluginLoadError, UsageError, Error };

struct TReportHead {
    uint32_t Magic = 0x4F524450; // "ORDP": a report, not a plug-in's stray bytes
    TOutcome Outcome = TOutcome::Done;
    int32_t Code = 0;
    uint32_t MessageLength = 0;
    uint32_t DetailLength = 0;
};

// The longest message or detail taken from a report; longer texts are cut.
constexpr uint32_t MaxReportText = 1u << 20;

void WriteAll(int Fd, const void* Data, size_t Size) {
    const auto* Bytes = static_cast<const char*>(Data);
    while (Size > 0) {
        const ssize_t Written = ::write(Fd, Bytes, Size);
        if (Written < 0 && errno == EINTR)
            continue;
        if (Written <= 0)
            return; // the parent is gone; it reports what it saw
        Bytes += Written;
        Size -= static_cast<size_t>(Written);
    }
}

void SendReport(int Fd, TOutcome Outcome, int32_t Code, std::string Message,
                std::string Detail = "") {
    Message.resize(std::min<size_t>(Message.size(), MaxReportText));
    Detail.resize(std::min<size_t>(Detail.size(), MaxReportText));
    TReportHead Head;
    Head.Outcome = Outcome;
    Head.Code = Code;
    Head.MessageLength = static_cast<uint32_t>(Message.size());
    Head.DetailLength = static_cast<uint32_t>(Detail.size());
    std::string Report(reinterpret_cast<const char*>(&Head), sizeof Head);
    Report += Message;
    Report += Detail;
    WriteAll(Fd, Report.data(), Report.size());
}

// The child's side: the work, then its report. Never returns.
[[noreturn]] void RunChild(const std::function<void()>& Work, int Fd) {
    try {
        Work();
        // Done means written: output still in the buffer counts only once it went out.
        if (std::fflush(stdout) != 0 || std::ferror(stdout))
            SendReport(Fd, TOutcome::CommandFailed, ExitFailure, "cannot write to standard output");
        else
            SendReport(Fd, TOutcome::Done, ExitSuccess, "");
    } catch (const ECommandFailed& Error) {
        SendReport(Fd, TOutcome::CommandFailed, Error.Code, Error.what());
    } catch (const EPluginLoadError& Error) {
        SendReport(Fd, TOutcome::PluginLoadError, 0, Error.what(), Error.Detail);
    } catch (const EUsageError& Error) {
        SendReport(Fd, TOutcome::UsageError, 0, Error.what());
    } catch (const std::exception& Error) {
        SendReport(Fd, TOutcome::Error, 0, Error.what());
    }
    std::fflush(stderr);
    // No exit handlers and no destructors: they belong to the parent, which goes on.
    ::_exit(0);
}

// Everything the child sent, at most a report's worth; the rest is read and dropped.
std::string ReadReport(int Fd) {
    std::string Report;
    const size_t Most = sizeof(TReportHead) + 2 * size_t{MaxReportText};
    char Buffer[65536];
    for (;;) {
        const ssize_t Got = ::read(Fd, Buffer, sizeof Buffer);
        if (Got < 0 && errno == EINTR)
            continue;
        if (Got <= 0)
            break;
        Report.append(Buffer, std::min(static_cast<size_t>(Got), Most - Report.size()));
    }
    return Report;
}

// Raises what the report says the work raised; returns for a finished work.
void ReplayReport(const std::string& Report, const std::string& OutputName) {
    TReportHead Head;
    if (Report.size() >= sizeof Head)
        std::memcpy(&Head, Report.data(), sizeof Head);
    if (Report.size() < sizeof Head || Head.Magic != TReportHead().Magic ||
        Head.MessageLength > MaxReportText || Head.DetailLength > MaxReportText ||
        Report.size() != sizeof Head + Head.MessageLength + Head.DetailLength)
        throw ECommandFailed(NotWritten("ended the program", OutputName));
    const std::string Message = Report.substr(sizeof Head, Head.MessageLength);
    const std::string Detail = Report.substr(sizeof Head + Head.MessageLength);
    switch (Head.Outcome) {
    case TOutcome::Done:
        return;
    case TOutcome::CommandFailed:
        throw ECommandFailed(Message, Head.Code);
    case TOutcome::PluginLoadError:
        throw EPluginLoadError(Message, Detail);
    case TOutcome::UsageError:
        throw EUsageError(Message);
    case TOutcome::Error:
        break;
    }
    throw std::runtime_error(Message);
}

#else

// An exit handler takes no argument, so what it needs is kept in the statics below, set
// only while a guard lives.
class TExitGuard {
public:
    explicit TExitGuard(const std::string& Output) {
        static bool Registered = false;
        if (!Registered)
            Registered = std::atexit(OnExit) == 0;
        Target() = Output;
        Active() = true;
    }
    ~TExitGuard() { Active() = false; }
    TExitGuard(const TExitGuard&) = delete;
    TExitGuard& operator=(const TExitGuard&) = delete;

private:
    static bool& Active() {
        static bool Flag = false;
        return Flag;
    }
    static std::string& Target() {
        static std::string Name;
        return Name;
    }
    static void OnExit() {
        if (!Active())
            return;
        std::fflush(stdout);
        PrintError(NotWritten("ended the program", Target()));
        std::fflush(stderr);
        std::_Exit(ExitFailure);
    }
};

#endif

} // namespace

void RunPluginWork(const std::function<void()>& Work, const std::string& OutputName) {
#ifdef _WIN32
    const TExitGuard Guard(OutputName);
    Work();
#else
    // What is buffered belongs to the parent; the child must not write it a second time.
    std::fflush(stdout);
    std::fflush(stderr);
    int Pipe[2];
    if (::pipe(Pipe) != 0)
        throw ECommandFailed(std::string("cannot run the generator: ") + std::strerror(errno));
    // A program the plug-in starts does not keep the report's pipe open.
    ::fcntl(Pipe[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(Pipe[1], F_SETFD, FD_CLOEXEC);
    const pid_t Child = ::fork();
    if (Child < 0) {
        const int Reason = errno;
        ::close(Pipe[0]);
        ::close(Pipe[1]);
        throw ECommandFailed(std::string("cannot run the generator: ") + std::strerror(Reason));
    }
    if (Child == 0) {
        ::close(Pipe[0]);
        RunChild(Work, Pipe[1]);
    }
    ::close(Pipe[1]);
    const std::string Report = ReadReport(Pipe[0]);
    ::close(Pipe[0]);
    int Status = 0;
    while (::waitpid(Child, &Status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(Status)) {
        const int Signal = WTERMSIG(Status);
        const char* Name = ::strsignal(Signal);
        throw ECommandFailed(NotWritten("stopped the program with signal " +
                                            std::to_string(Signal) +
                                            (Name ? std::string(" (") + Name + ")" : ""),
                                        OutputName));
    }
    // The child ends with 0 after its report; anything else ended it before.
    if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
        throw ECommandFailed(NotWritten("ended the program", OutputName));
    ReplayReport(Report, OutputName);
#endif
}
