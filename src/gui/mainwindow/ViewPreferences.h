#pragma once
// The view modes the user chose (colour by race, smooth drawing, the fairness overlay and
// the fairness panel's limits): preferences of the user, not of the game, so they live in
// the user's settings (QSettings under the organisation and application name "Orvandel")
// and never in Define.lst.
#include "core/fairness/FairnessOutliers.h"
#include "core/view/PaintOptions.h"

// The modes of the last run; the usual picture when none were saved.
TPaintOptions LoadViewPreferences();
void SaveViewPreferences(const TPaintOptions& Options);

// The fairness overlay over the map (territories, vicinities, the picked race's nearest
// rival), off unless the user turned it on.
bool LoadFairnessOverlay();
void SaveFairnessOverlay(bool Shown);

// The limits beyond which the fairness panel marks a race; the defaults when none were saved
// or a saved one is not a number from 0 to 1000.
TFairnessLimits LoadFairnessLimits();
void SaveFairnessLimits(const TFairnessLimits& Limits);
