#include "core/generation/ProgressCallback.h"

#include <atomic>
#include <cstring>
#include <thread>

namespace {
std::atomic<TProgressSink*> Sink = nullptr;
// The thread that set the sink: a plug-in running elsewhere (the generation dialog's preview)
// must not drive a window of the GUI thread.
std::atomic<std::thread::id> SinkThread;
} // namespace

void SetProgressSink(TProgressSink* NewSink) {
    SinkThread = std::this_thread::get_id();
    Sink = NewSink;
}

TProgressSink* CurrentProgressSink() {
    return Sink;
}

extern "C" void ORV_STDCALL ProgressCallback(uint32_t Code, int32_t Value, const char* Text) {
    TProgressSink* const Sink = ::Sink.load();
    if (Sink == nullptr || SinkThread.load() != std::this_thread::get_id())
        return;
    // The text belongs to the plug-in and is valid only during the call: copy it, up to a
    // length no progress line shows, so a hostile text costs no more than a short one.
    auto Copy = [Text] {
        return Text != nullptr ? std::string(Text, strnlen(Text, MaxProgressText)) : std::string();
    };
    switch (Code) {
    case ORV_PROGRESS_SHOW:
        Sink->Show();
        break;
    case ORV_PROGRESS_LINE1:
        Sink->SetLine1(Copy());
        break;
    case ORV_PROGRESS_LINE2:
        Sink->SetLine2(Copy());
        break;
    case ORV_PROGRESS_MAXIMUM:
        Sink->SetMaximum(Value);
        break;
    case ORV_PROGRESS_POSITION:
        Sink->SetPosition(Value);
        break;
    case ORV_PROGRESS_CLOSE:
        Sink->Close();
        break;
    default:
        break;
    }
}
