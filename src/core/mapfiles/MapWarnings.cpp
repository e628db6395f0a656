/*
 * Holds one warning sink for the whole process, and fills and renders map file errors for callers
 * that may pass no error object.
 */
#include "mapfiles/MapFiles.h"
#include "mapfiles/SaveFile.h"

#include <utility>

namespace {
TMessageSink& WarningSink() {
    // Being local to the function, the sink is constructed on first use, whatever the order of
    // static initialisation.
    static TMessageSink sink;
    return sink;
}
} // namespace

void SetMapWarningSink(TMessageSink Sink) {
    WarningSink() = std::move(Sink);
}

void ShowMapWarning(const std::string& Text, const std::string& Detail) {
    // Calling an empty std::function would throw.
    if (WarningSink())
        WarningSink()(Text, Detail);
}

void SetMapFileError(TMapFileError* Error, const std::string& FileName, std::string Reason,
                     uint32_t Line) {
    if (!Error)
        return;
    Error->FileName = FileName;
    Error->Reason = std::move(Reason);
    Error->Line = Line;
}

std::string TMapFileError::Text() const {
    std::string text = FileName;
    if (Line > 0)
        text += (text.empty() ? "line " : ": line ") + std::to_string(Line);
    if (!Reason.empty())
        text += (text.empty() ? "" : ": ") + Reason;
    return text;
}
