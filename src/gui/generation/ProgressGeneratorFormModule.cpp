#include "gui/generation/ProgressGeneratorFormModule.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWindow>

#include "gui/painting/AnsiText.h"
#include "gui/widgets/WindowPlacement.h"

namespace {

constexpr Qt::WindowFlags FormFlags = Qt::Dialog | Qt::FramelessWindowHint;
// How long showing the window may wait for the window system to put it on screen.
constexpr int ExposeWaitMs = 1000;

} // namespace

TProgressGeneratorForm::TProgressGeneratorForm(QWidget* Parent) : QDialog(Parent, FormFlags) {
    setObjectName("ProgressGeneratorForm");
    setWindowTitle("Progress");
    setModal(false);

    Caption = new QLabel(windowTitle(), this);
    Caption->setObjectName("Caption");
    Caption->setAlignment(Qt::AlignCenter);
    Caption->setForegroundRole(QPalette::HighlightedText);
    Caption->setBackgroundRole(QPalette::Highlight);
    Caption->setAutoFillBackground(true);
    QFont CaptionFont = Caption->font();
    CaptionFont.setBold(true);
    Caption->setFont(CaptionFont);
    Caption->setContentsMargins(0, 3, 0, 3);
    Caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    Line1Label = new QLabel(this);
    Line1Label->setObjectName("Line1Label");
    Line2Label = new QLabel(this);
    Line2Label->setObjectName("Line2Label");
    // Long texts must not widen the window.
    for (QLabel* Label : {Line1Label, Line2Label})
        Label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName("ProgressBar");
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);

    auto* Body = new QVBoxLayout;
    Body->setContentsMargins(9, 6, 9, 9);
    Body->addWidget(Line1Label);
    Body->addWidget(Line2Label);
    Body->addWidget(ProgressBar);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(1, 1, 1, 1); // a thin border, as there is no frame
    Layout->setSpacing(0);
    Layout->addWidget(Caption);
    Layout->addLayout(Body);
    Layout->addStretch();
    setStyleSheet("TProgressGeneratorForm { border: 1px solid palette(dark); }");
    setFixedSize(360, 110 + Caption->sizeHint().height());
}

void TProgressGeneratorForm::setVisible(bool Visible) {
    const bool Opening = Visible && !isVisible();
    QDialog::setVisible(Visible);
    if (Opening)
        CentreOnScreen(this); // once shown, when the frame is known
}

void TProgressGeneratorForm::FollowModalDialog() {
    QWidget* Owner = QApplication::activeModalWidget();
    if (Owner == nullptr || Owner == this)
        Owner = parentWidget();
    if (Owner == nullptr)
        return;
    // Only the window system's owner changes: the form itself stays where it was created.
    winId();
    QWindow* OwnerWindow = Owner->window()->windowHandle();
    if (windowHandle() && OwnerWindow && windowHandle()->transientParent() != OwnerWindow)
        windowHandle()->setTransientParent(OwnerWindow);
}

void TProgressGeneratorForm::Show() {
    FollowModalDialog();
    if (isVisible())
        raise(); // shown again: back to the front
    show();
    // The window system puts a new window on screen a little later; paint it as soon as it
    // is there, taking no input meanwhile (the plug-in is still running).
    QElapsedTimer Waited;
    Waited.start();
    while (windowHandle() && !windowHandle()->isExposed() && Waited.elapsed() < ExposeWaitMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TProgressGeneratorForm::SetLine1(const std::string& Text) {
    Line1Label->setText(FromAnsi(Text));
    QCoreApplication::processEvents();
}

void TProgressGeneratorForm::SetLine2(const std::string& Text) {
    Line2Label->setText(FromAnsi(Text));
    QCoreApplication::processEvents();
}

void TProgressGeneratorForm::SetMaximum(int32_t Value) {
    // QProgressBar moves the minimum below a smaller maximum; keep the range from 0.
    ProgressBar->setMaximum(Value);
    if (ProgressBar->minimum() != 0 && Value >= 0)
        ProgressBar->setMinimum(0);
}

void TProgressGeneratorForm::SetPosition(int32_t Value) {
    // A position above the maximum shows a full bar (QProgressBar would ignore it).
    ProgressBar->setValue(Value > ProgressBar->maximum()   ? ProgressBar->maximum()
                          : Value < ProgressBar->minimum() ? ProgressBar->minimum()
                                                           : Value);
}

void TProgressGeneratorForm::Close() {
    hide();
}
