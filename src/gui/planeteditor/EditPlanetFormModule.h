#pragma once
// The planet editor: edits one planet record field by field (Change), or creates a new
// planet through the plug-in's AddPlanets and lets the user regenerate it (Insert). The
// checks of OK are the core's; the dialog reads its fields, calls them and moves the focus.
// OK commits the planet to the document as one edit step; until then the map is untouched.
#include <QDialog>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/editing/PlanetEntry.h"
#include "core/editing/Selection.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TGeneratorHost;
class TMapDocument;
class TSettings;

class TEditPlanetForm : public QDialog {
    Q_OBJECT
public:
    // Doc is the map the editor changes; Settings gives the template's planet types and
    // ranges; Host makes new planets.
    TEditPlanetForm(TMapDocument& Doc, TSettings& Settings, TGeneratorHost& Host,
                    QWidget* Parent = nullptr);

    int32_t PlanetIndex = -1; // -1: insert a new planet at (InsertX, InsertY)
    double InsertX = 0;
    double InsertY = 0;

    QLabel* RaceLabel;
    QLineEdit* EditRaceNo;
    QGroupBox* CreationModeGroup;
    QRadioButton* CreateEmptyButton;
    QRadioButton* ByTypeButton;
    QRadioButton* ByPositionButton;
    QPushButton* RegenButton;
    QLabel* TypeLabel;
    QComboBox* EditType;
    QLabel* XLabel;
    QLineEdit* EditX;
    QLabel* YLabel;
    QLineEdit* EditY;
    QLabel* SizeLabel;
    QLineEdit* EditSize;
    QLabel* ResLabel;
    QLineEdit* EditRes;
    QLabel* PopLabel;
    QLineEdit* EditPop;
    QLabel* IndLabel;
    QLineEdit* EditInd;
    QLabel* ColLabel;
    QLineEdit* EditCol;
    QLabel* CapLabel;
    QLineEdit* EditCap;
    QLabel* MatLabel;
    QLineEdit* EditMat;
    QLabel* NameLabel;
    QLineEdit* EditName;
    QPushButton* OKButton;
    QPushButton* CancelButton;
    // Why OK refused a value, or the warning of a name the exchange files can't carry.
    QLabel* MessageLine;

    // Insert mode clears the selection (the new planet becomes it) and needs a plug-in to
    // make the new record: without one the editor does not open and says so.
    int exec() override;
    // The planet types of the map's template, set by the owner before the editor opens.
    // A list that differs from the one shown replaces it with the first type chosen.
    void SetTypeNames(const std::vector<std::string>& Names);
    // Fills the fields from the record at PlanetIndex (edit mode).
    void ShowPlanet();
    // Asks the plug-in for a new planet and fills the fields from it (insert mode).
    void CreatePlanet();

public slots:
    void FormActivate();
    void EditTypeClick();
    void RegenButtonClick();
    void OKButtonClick();
    void CancelButtonClick();
    void EditNameChange();
    // Cancel, Esc and the close box: a planet made for this insertion is dropped.
    void reject() override;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void FillFields(const TPlanetEntry& Entry);
    TPlanetEntry ReadFields() const;
    QWidget* FieldControl(TPlanetField Field) const;
    void DropNewPlanet();

    TMapDocument& Doc;
    TSettings& Settings;
    TGeneratorHost& Host;
    // The planet the plug-in made for this insertion, kept out of the map until OK.
    bool HasNewPlanet = false;
    TPlanetRecord NewPlanet{};
    // The selection before an insertion cleared it, which Undo of the insertion restores.
    std::optional<TSelectionSnapshot> SelectionBefore;
};
