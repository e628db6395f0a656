#include "mapfiles/MapFiles.h"

#include <utility>

namespace {
TMessageSink& WarningSink() {
    static TMessageSink sink;
    return sink;
}
} // namespace

void SetMapWarningSink(TMessageSink Sink) {
    WarningSink() = std::move(Sink);
}

void ShowMapWarning(const std::string& Text) {
    if (WarningSink())
        WarningSink()(Text);
}
