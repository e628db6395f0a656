/*
 * Runs the last step of a load inside one try block, so an exception from an append or a
 * replacement comes back as a result code.
 */
#include "core/mapfiles/MapCommit.h"

#include <exception>
#include <utility>

#include "core/document/MapDocument.h"
#include "core/editing/MapEdits.h"

TMapLoadOutcome CommitLoadedImage(TMapDocument& Doc, TGalaxyConfig* Config, TMapImage&& Image,
                                  bool Append, const std::string& FileName, int32_t Method,
                                  TMapLoadOutcome Read, TMapLoadResult Failure,
                                  uint32_t TemplateLine) {
    try {
        if (Append)
            Doc.Apply(MakeAppendStep(std::move(Image)));
        else
            Doc.Commit(std::move(Image), Config, TDocumentFile{FileName, Method});
    } catch (const std::exception& Problem) {
        // The load fails with the reason, as a reader's refusal does.
        Read.Result = Failure;
        SetMapFileError(Read.Error, FileName, Problem.what(), Append ? 0 : TemplateLine);
    }
    return Read;
}
