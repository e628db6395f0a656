#include "gameparams/RaceParamsEditFormModule.h"

TRaceParamsEditForm* RaceParamsEditForm = nullptr;

TRaceParamsEditForm::TRaceParamsEditForm(QWidget* Parent) : QDialog(Parent) {
    setObjectName("RaceParamsEditForm");
    setWindowTitle("RaceParamsEditForm");
}
