#pragma once
// Runs the part of a command that calls a generator plug-in so that the plug-in cannot make
// the tool report success for work it did not do. A plug-in is a library in the tool's own
// process: it may end the process (exit, _exit, abort) or fault in any of its entry points,
// and an exit with status 0 would read as success with nothing written, so an old output
// file would look fresh.
//
// On POSIX systems the work runs in a child process made with fork, which reports its
// outcome through a pipe when the work is done (output written and flushed). The parent
// succeeds only when that report says so and the child then ended normally; an error the
// work raised is raised again in the parent with its type and text, so messages and exit
// codes are those of a run in one process. Elsewhere the work runs in the process, with an
// exit handler that turns an exit during the work into a failure.
#include <functional>
#include <string>

// Runs Work as above. Raises what Work raised (ECommandFailed with its code,
// EPluginLoadError with its detail, EUsageError, other errors as std::runtime_error with
// their text), or ECommandFailed "the generator ended the program during the generation;
// <OutputName> not written" (or "... stopped the program with signal N (name) ...") when
// the work never finished. Standard output and error are flushed before the child is made.
void RunPluginWork(const std::function<void()>& Work, const std::string& OutputName);
