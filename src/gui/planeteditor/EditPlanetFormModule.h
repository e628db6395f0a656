#pragma once
// The planet editor: edits one planet record field by field (Change), or creates a new
// planet through the plug-in's AddPlanets and lets the user regenerate it (Insert). The
// checks of OK are the core's; the dialog reads its fields, calls them and moves the focus.
#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

#include "core/editing/PlanetEntry.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TEditPlanetForm : public QDialog {
    Q_OBJECT
public:
    explicit TEditPlanetForm(QWidget* Parent = nullptr);

    int32_t PlanetIndex = -1; // -1: insert a new planet at (InsertX, InsertY)
    double InsertX = 0;
    double InsertY = 0;

    QLabel* Label1;
    QLineEdit* EditRaceNo;
    QGroupBox* RadioGroup1;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QPushButton* RegenButton;
    QLabel* Label2;
    QComboBox* EditType;
    QLabel* Label3;
    QLineEdit* EditX;
    QLabel* Label4;
    QLineEdit* EditY;
    QLabel* Label5;
    QLineEdit* EditSize;
    QLabel* Label6;
    QLineEdit* EditRes;
    QLabel* Label8;
    QLineEdit* EditPop;
    QLabel* Label9;
    QLineEdit* EditInd;
    QLabel* Label10;
    QLineEdit* EditCol;
    QLabel* Label11;
    QLineEdit* EditCap;
    QLabel* Label12;
    QLineEdit* EditMat;
    QLabel* Label7;
    QLineEdit* EditName;
    QPushButton* OKButton;
    QPushButton* CancelButton;

    // Insert mode needs a plug-in to append the new record: without one the editor does
    // not open and says so.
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
    // Cancel, Esc and the close box: a planet appended for this insertion is removed.
    void reject() override;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void FillFields(const TPlanetEntry& Entry);
    TPlanetEntry ReadFields() const;
    QWidget* FieldControl(TPlanetField Field) const;
    void DropAppendedPlanet();

    bool Appended = false; // the record at PlanetCount - 1 was appended for this insertion
};

extern TEditPlanetForm* EditPlanetForm;
