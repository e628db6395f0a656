#pragma once
// The "Export picture" dialog: what the picture shows (the whole galaxy or the current
// view) and its size in pixels. The file and its type (PNG or SVG) are chosen afterwards.
#include <QDialog>

class QPushButton;
class QRadioButton;
class QSpinBox;

class TExportPictureForm : public QDialog {
    Q_OBJECT
public:
    explicit TExportPictureForm(QWidget* Parent = nullptr);

    QRadioButton* WholeGalaxyButton;
    QRadioButton* CurrentViewButton;
    QSpinBox* WidthEdit;
    QSpinBox* HeightEdit;
    QPushButton* OKButton;
    QPushButton* CancelButton;
};
