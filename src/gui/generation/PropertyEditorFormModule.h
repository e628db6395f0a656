#pragma once
// The generator chooser: lists the plug-ins of the DLLs folder with their descriptions and
// loads the one the user selects in place of the plug-in in use.
#include "gui/widgets/WindowPlacement.h"

class QPushButton;
class QTableWidget;
class TGeneratorHost;
class TMapDocument;
class TSettings;

class TPropertyEditForm : public TCentredDialog {
    Q_OBJECT
public:
    // Lists the plug-ins of Settings' working folder; a plug-in chosen replaces the one
    // Host has loaded and is bound to Doc (which loading empties).
    TPropertyEditForm(TMapDocument& Doc, const TSettings& Settings, TGeneratorHost& Host,
                      QWidget* Parent = nullptr);

    QTableWidget* DLLList;
    QPushButton* SelectButton;
    QPushButton* CancelButton;

public slots:
    // Lists the plug-ins afresh, every time the dialog is shown.
    void FormActivate() override;
    // Column 1 takes the grid's width beside column 0.
    void FormResize();
    // Loads the plug-in of the current row; closes on success, shows the error otherwise.
    void SelectButtonClick();
    void DLLListDblClick();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TMapDocument& Doc;
    const TSettings& Settings;
    TGeneratorHost& Host;
};
