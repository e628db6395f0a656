#pragma once
// An edit step of the tests' own that renames one planet: a change of the map that goes
// through the document's history like every edit, without depending on the editing
// commands' rules.
#include <cstdint>
#include <memory>
#include <string>

#include "core/editing/EditHistory.h"

class TRenamePlanetStep : public TEditStep {
public:
    TRenamePlanetStep(uint32_t AIndex, std::string AName);

protected:
    void RedoChange(TMapState& Map) override;
    void UndoChange(TMapState& Map) override;
    size_t ChangeBytes() const override;

private:
    uint32_t Index;
    std::string NewName;
    std::string OldName;
};

// A step "Rename planet" that names planet Index Name, for Doc.Apply.
std::unique_ptr<TEditStep> MakeRenameStep(uint32_t Index, const std::string& Name);
