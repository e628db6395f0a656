#pragma once
// The view modes the user chose (colour by race, smooth drawing): preferences of the user,
// not of the game, so they live in the user's settings (QSettings under the organisation
// and application name "Orvandel") and never in Define.lst.
#include "core/view/PaintOptions.h"

// The modes of the last run; the usual picture when none were saved.
TPaintOptions LoadViewPreferences();
void SaveViewPreferences(const TPaintOptions& Options);
