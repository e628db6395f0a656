#pragma once
// The progress window that generator plug-ins drive through the progress callback: two
// text lines and a bar. It is a sink of the callback, shown and hidden on the plug-in's
// request, and kept with its last texts and range between generations.
#include <QDialog>

#include "generation/ProgressCallback.h"

class QLabel;
class QProgressBar;

class TProgressGeneratorForm : public QDialog, public ProgressSink {
    Q_OBJECT
public:
    explicit TProgressGeneratorForm(QWidget* Parent = nullptr);

    void Show() override;
    void SetLine1(const std::string& Text) override;
    void SetLine2(const std::string& Text) override;
    void SetMaximum(int32_t Value) override;
    void SetPosition(int32_t Value) override;
    void Close() override;

    // Opens centred on the screen, each time it is shown.
    void setVisible(bool Visible) override;

    QLabel* Label1;
    QLabel* Label2;
    QProgressBar* PB;
};

extern TProgressGeneratorForm* ProgressGeneratorForm;
