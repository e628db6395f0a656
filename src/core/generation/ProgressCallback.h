#pragma once
// The progress callback handed to every plug-in. It forwards each call to the progress
// sink the program sets: the progress window in the program, a text bar in the
// command-line tool. With no sink set it does nothing.
//
// The sink is one program-wide hook, not a member of the host or the document: the
// plug-in's callback carries no context argument, so the callback can only find its sink
// through a place known to the whole program. Whoever runs a generation sets it for that
// run and sets it back to nullptr afterwards. Only calls made on the thread that set the
// sink reach it: a plug-in generating in a worker thread shows no progress.
#include <cstddef>
#include <cstdint>
#include <string>

#include "OrvandelGenerator.h"

class TProgressSink {
public:
    virtual ~TProgressSink() = default;
    virtual void Show() = 0;
    virtual void SetLine1(const std::string& Text) = 0;
    virtual void SetLine2(const std::string& Text) = 0;
    virtual void SetMaximum(int32_t Value) = 0;
    virtual void SetPosition(int32_t Value) = 0;
    virtual void Close() = 0;
};

// The longest text the callback passes on; a longer one is cut (no progress line shows more).
inline constexpr size_t MaxProgressText = 4096;

// The program-wide progress hook: the sink the callback forwards to (nullptr: none).
void SetProgressSink(TProgressSink* Sink);
TProgressSink* CurrentProgressSink();

extern "C" void ORV_STDCALL ProgressCallback(uint32_t Code, int32_t Value, const char* Text);
