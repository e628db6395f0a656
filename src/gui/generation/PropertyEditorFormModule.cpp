#include "generation/PropertyEditorFormModule.h"

TPropertyEditForm* PropertyEditForm = nullptr;

TPropertyEditForm::TPropertyEditForm(QWidget* Parent) : QDialog(Parent) {
    setObjectName("PropertyEditForm");
    setWindowTitle("PropertyEditForm");
}
