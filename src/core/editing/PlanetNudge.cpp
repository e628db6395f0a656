/*
 * Folds key presses into planet moves: while BurstGoesOn holds, NudgeBy feeds the TPlanetMove it
 * already has; otherwise it starts one from the current selection.
 */
#include "core/editing/PlanetNudge.h"

#include "core/document/MapDocument.h"
#include "core/editing/EditHistory.h"
#include "core/editing/PlanetEdits.h"

TPlanetNudge::TPlanetNudge(TMapDocument& ADoc) : Doc(ADoc) {}

TPlanetNudge::~TPlanetNudge() = default;

bool TPlanetNudge::BurstGoesOn(int64_t Now) const {
    const TEditHistory& History = Doc.History();
    return Move && Now - LastPress <= BurstGap && Now >= LastPress && History.CanUndo() &&
           !History.CanRedo() && History.Newest() == Step &&
           Doc.TakeSelection().Indices == Move->Moving();
}

bool TPlanetNudge::NudgeBy(double Dx, double Dy, int64_t Now) {
    if (!Doc.Loaded() || Doc.CountSelected() == 0)
        return false;
    if (!BurstGoesOn(Now))
        Move = std::make_unique<TPlanetMove>(Doc, Doc.TakeSelection());
    Move->MoveBy(Dx, Dy);
    // Read after MoveBy, so the next press can tell by address whether this step is still the
    // newest.
    Step = Doc.History().Newest();
    LastPress = Now;
    return true;
}
