#include "defeditor/GameOptionsEditFormModule.h"

TGameOptionsEditForm* GameOptionsEditForm = nullptr;

TGameOptionsEditForm::TGameOptionsEditForm(QWidget* Parent) : QDialog(Parent) {
    setObjectName("GameOptionsEditForm");
    setWindowTitle("GameOptionsEditForm");
}
