#include "mapfiles/LoadTransaction.h"

#include "mapfiles/SaveFile.h"
#include "settings/Startup.h"

TLoadTransaction::TLoadTransaction() {
    if (GalaxyConfig) {
        TemplateName = GalaxyConfig->TemplateName;
        TypeIndex = GalaxyConfig->TypeIndex;
    }
}

TLoadTransaction::~TLoadTransaction() {
    if (Committed)
        return;
    Store.Restore();
    if (!GalaxyConfig ||
        (GalaxyConfig->TemplateName == TemplateName && GalaxyConfig->TypeIndex == TypeIndex))
        return;
    try {
        // The template file was read the same way a moment ago, so reading it again gives
        // back the same template; should it fail now, the store is back all the same.
        GalaxyConfig->SelectTemplate(TemplateName);
        GalaxyConfig->SelectType(TypeIndex);
    } catch (...) {
    }
}

TMapLoadResult LoadAllOrNothing(const std::string& FileName, TMapFileError* Error,
                                const std::function<TMapLoadResult()>& Read) {
    try {
        TLoadTransaction Transaction;
        const TMapLoadResult Result = Read();
        if (Result == TMapLoadResult::Done)
            Transaction.Commit();
        return Result;
    } catch (const std::exception& Problem) {
        SetMapFileError(Error, FileName, Problem.what());
        return TMapLoadResult::Failed;
    }
}
