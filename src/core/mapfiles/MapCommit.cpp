#include "core/mapfiles/MapCommit.h"

#include <exception>
#include <utility>

#include "core/document/MapDocument.h"
#include "core/editing/MapEdits.h"

TMapLoadResult CommitLoadedImage(TMapDocument& Doc, TGalaxyConfig* Config, TMapImage&& Image,
                                 bool Append, const std::string& FileName, int32_t Method,
                                 TMapFileError* Error, TMapLoadResult Failure,
                                 uint32_t TemplateLine) {
    try {
        if (Append)
            Doc.Apply(MakeAppendStep(std::move(Image)));
        else
            Doc.Commit(std::move(Image), Config, TDocumentFile{FileName, Method});
    } catch (const std::exception& Problem) {
        SetMapFileError(Error, FileName, Problem.what(), Append ? 0 : TemplateLine);
        return Failure;
    }
    return TMapLoadResult::Done;
}
