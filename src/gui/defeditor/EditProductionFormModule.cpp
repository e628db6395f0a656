#include "defeditor/EditProductionFormModule.h"

TEditProductionForm* EditProductionForm = nullptr;

TEditProductionForm::TEditProductionForm(QWidget* Parent) : QDialog(Parent) {
    setObjectName("EditProductionForm");
    setWindowTitle("EditProductionForm");
}
