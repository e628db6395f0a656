/*
 * Fills the error part of load and save outcomes and renders it as one line of text.
 */
#include "core/mapfiles/MapFileResult.h"

#include <utility>

void SetMapFileError(TMapFileError& Error, const std::string& FileName, std::string Reason,
                     uint32_t Line) {
    Error.FileName = FileName;
    Error.Reason = std::move(Reason);
    Error.Line = Line;
}

void AddMapWarning(TMapFileError& Error, std::string Text, std::string Detail) {
    Error.Warnings.push_back({std::move(Text), std::move(Detail)});
}

TMapSaveOutcome SaveFailure(const std::string& FileName, std::string Reason,
                            TMapSaveResult Result) {
    TMapSaveOutcome Outcome;
    Outcome.Result = Result;
    // Line keeps its default of 0, so a save failure's text names no line.
    SetMapFileError(Outcome.Error, FileName, std::move(Reason));
    return Outcome;
}

std::string TMapFileError::Text() const {
    std::string Text = FileName;
    if (Line > 0)
        Text += (Text.empty() ? "line " : ": line ") + std::to_string(Line);
    if (!Reason.empty())
        Text += (Text.empty() ? "" : ": ") + Reason;
    return Text;
}
