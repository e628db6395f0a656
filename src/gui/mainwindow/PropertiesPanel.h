#pragma once
// The properties panel: a dock beside the map with the fields of the selected planets. With
// several selected, a value they share is shown and one that differs is left blank. An edit
// (Enter, or leaving the field) applies to every selected planet as one step, checked by
// the planet editor's rules; a refused value stays in its field with the reason beside it.
// The rules are the core's (core/editing/PlanetProperties.h).
#include <QDockWidget>
#include <array>

#include "core/editing/PlanetProperties.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;
class TMainForm;
class TMapDocument;
class TSettings;

class TPropertiesPanel : public QDockWidget {
    Q_OBJECT
public:
    // The panel of Window's document, docked at its right and hidden; the View menu's
    // "Proper&ties" shows it.
    TPropertiesPanel(TMapDocument& Doc, TSettings& Settings, TMainForm& Window);

    QLabel* Heading; // "3 planets selected", "Planet 17", "No planet selected"
    QComboBox* EditType;
    // The line edits by TPlanetField (null for None and Type), and the reasons beside them.
    std::array<QLineEdit*, PlanetFieldCount> Edits{};
    std::array<QLabel*, PlanetFieldCount> Reasons{};

    // Shows the selection's fields as they are now; a field being typed into keeps its text.
    void Refresh();
    void RefreshIfShown();
    // Checks Field's text and applies it to the selected planets; false when refused.
    bool ApplyField(TPlanetField Field);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void ApplyType(int Index);
    void ShowReason(TPlanetField Field, const QString& Text);

    TMapDocument& Doc;
    TSettings& Settings;
    TMainForm& Window;
    QWidget* Fields;
};
