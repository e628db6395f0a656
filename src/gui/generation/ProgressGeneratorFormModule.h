#pragma once
// The progress window that generator plug-ins drive through the progress callback: two
// text lines and a bar. It is a sink of the callback, shown and hidden on the plug-in's
// request, and kept with its last texts and range between generations.
#include <QDialog>

#include "core/generation/ProgressCallback.h"

class QLabel;
class QProgressBar;

class TProgressGeneratorForm : public QDialog, public TProgressSink {
    Q_OBJECT
public:
    explicit TProgressGeneratorForm(QWidget* Parent = nullptr);

    // Shows the window over the dialog that started the generation and paints it at once:
    // the plug-in may work for a long time before it lets the windows paint again.
    void Show() override;
    void SetLine1(const std::string& Text) override;
    void SetLine2(const std::string& Text) override;
    void SetMaximum(int32_t Value) override;
    void SetPosition(int32_t Value) override;
    void Close() override;

    // Opens centred on the screen, each time it is shown.
    void setVisible(bool Visible) override;

    // The window draws its own caption: window managers draw buttons on any frame they
    // give, and the window has nothing a button could do.
    QLabel* Caption;
    QLabel* Line1Label;
    QLabel* Line2Label;
    QProgressBar* ProgressBar;

private:
    // The window the progress belongs to: the modal dialog open at the time, so that the
    // window manager keeps the progress window above it.
    void FollowModalDialog();
};
