/*
 * Redo records the name it replaces and undo writes that name back, so a redo has to come first.
 */
#include "TestEditStep.h"

#include <utility>

#include "core/map/MapStore.h"

TRenamePlanetStep::TRenamePlanetStep(uint32_t AIndex, std::string AName)
    : TEditStep("Rename planet"), Index(AIndex), NewName(std::move(AName)) {}

void TRenamePlanetStep::RedoChange(TMapState& Map) {
    // Has to be read before the next line overwrites it.
    OldName = PlanetName(Map.Planet(Index));
    SetPlanetName(Map.Planet(Index), NewName);
}

void TRenamePlanetStep::UndoChange(TMapState& Map) {
    SetPlanetName(Map.Planet(Index), OldName);
}

size_t TRenamePlanetStep::ChangeBytes() const {
    return NewName.capacity() + OldName.capacity();
}

std::unique_ptr<TEditStep> MakeRenameStep(uint32_t Index, const std::string& Name) {
    return std::make_unique<TRenamePlanetStep>(Index, Name);
}
