#pragma once
// The generator chooser: lists the plug-ins of DLLs and loads another one (still empty).
#include <QDialog>

class TPropertyEditForm : public QDialog {
    Q_OBJECT
public:
    explicit TPropertyEditForm(QWidget* Parent = nullptr);
};

extern TPropertyEditForm* PropertyEditForm;
