#include "defeditor/ConfigEditFormModule.h"

TConfigEditForm* ConfigEditForm = nullptr;

TConfigEditForm::TConfigEditForm(QWidget* Parent) : QDialog(Parent) {
    setObjectName("ConfigEditForm");
    setWindowTitle("ConfigEditForm");
}
