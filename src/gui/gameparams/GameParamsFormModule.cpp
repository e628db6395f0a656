#include "gameparams/GameParamsFormModule.h"

TGameParamsForm* GameParamsForm = nullptr;

TGameParamsForm::TGameParamsForm(QWidget* Parent) : QDialog(Parent) {
    setObjectName("GameParamsForm");
    setWindowTitle("GameParamsForm");
}
