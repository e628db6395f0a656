#include "generation/ProgressGeneratorFormModule.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "mainwindow/AnsiText.h"
#include "mainwindow/WindowPlacement.h"

TProgressGeneratorForm* ProgressGeneratorForm = nullptr;

TProgressGeneratorForm::TProgressGeneratorForm(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("ProgressGeneratorForm");
    setWindowTitle("Progress");
    setModal(false);

    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    // Long texts must not widen the window.
    for (QLabel* Label : {Label1, Label2})
        Label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    PB = new QProgressBar(this);
    PB->setObjectName("PB");
    PB->setRange(0, 100);
    PB->setValue(0);

    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(Label1);
    Layout->addWidget(Label2);
    Layout->addWidget(PB);
    setFixedSize(360, 110);
}

void TProgressGeneratorForm::setVisible(bool Visible) {
    const bool Opening = Visible && !isVisible();
    QDialog::setVisible(Visible);
    if (Opening)
        CentreOnScreen(this); // once shown, when the frame is known
}

void TProgressGeneratorForm::Show() {
    show();
}

void TProgressGeneratorForm::SetLine1(const std::string& Text) {
    Label1->setText(FromAnsi(Text));
    QCoreApplication::processEvents();
}

void TProgressGeneratorForm::SetLine2(const std::string& Text) {
    Label2->setText(FromAnsi(Text));
    QCoreApplication::processEvents();
}

void TProgressGeneratorForm::SetMaximum(int32_t Value) {
    // QProgressBar moves the minimum below a smaller maximum; keep the range from 0.
    PB->setMaximum(Value);
    if (PB->minimum() != 0 && Value >= 0)
        PB->setMinimum(0);
}

void TProgressGeneratorForm::SetPosition(int32_t Value) {
    // A position above the maximum shows a full bar (QProgressBar would ignore it).
    PB->setValue(Value > PB->maximum()   ? PB->maximum()
                 : Value < PB->minimum() ? PB->minimum()
                                         : Value);
}

void TProgressGeneratorForm::Close() {
    hide();
}
