#pragma once
// Placing windows: the main window and the dialogs open centred on the screen, not over the
// window they belong to.
#include <QDialog>

class QWidget;

// Moves Window so that its frame is centred on its screen's available area.
void CentreOnScreen(QWidget* Window);

// A dialog that opens centred on the screen and runs its FormActivate each time it is shown.
class TCentredDialog : public QDialog {
public:
    using QDialog::QDialog;
    virtual void FormActivate() = 0;
    void setVisible(bool Visible) override;

protected:
    void showEvent(QShowEvent* Event) override;
};
