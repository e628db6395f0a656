#include "core/generation/ProgressCallback.h"

#include <cstring>

namespace {
TProgressSink* Sink = nullptr;
}

void SetProgressSink(TProgressSink* NewSink) {
    Sink = NewSink;
}

TProgressSink* CurrentProgressSink() {
    return Sink;
}

extern "C" void ORV_STDCALL ProgressCallback(uint32_t Code, int32_t Value, const char* Text) {
    if (Sink == nullptr)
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
