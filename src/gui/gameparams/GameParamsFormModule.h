#pragma once
// The game parameters dialog: game name, races, productions of home and daughter worlds and
// game options of the current map. It works on private copies (its own reader of the
// definitions file, a working race list) that only OK writes back to the document, as one
// edit step that can be undone.
#include <QDialog>
#include <memory>
#include <vector>

#include "core/gameparams/GameOptions.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class TIniFile;
class TMapDocument;
class TRaceList;
class TRaceParamsEditForm;
class TSettings;

class TGameParamsForm : public QDialog {
    Q_OBJECT
public:
    // Doc is the map whose game parameters the dialog edits; Settings gives the working
    // folder whose Define.lst offers the choices.
    TGameParamsForm(TMapDocument& Doc, const TSettings& Settings, QWidget* Parent = nullptr);
    ~TGameParamsForm() override;

    // The editor of one race, which New and Edit open.
    TRaceParamsEditForm* RaceParamsEditForm;

    QLabel* GameNameLabel;
    QLineEdit* GameName;
    QLabel* RacesLabel;
    QLabel* RaceCountLabel; // "18 of 20 races": the list against the map's race count
    QListWidget* RaceList;  // parallel to the working race list
    QPushButton* RLoadButton;
    QPushButton* RAddButton;
    QPushButton* REditButton;
    QPushButton* RRemoveButton;
    QLabel* ProductionHWLabel;
    QComboBox* ProductionHW;
    QLabel* ProductionDWLabel;
    QComboBox* ProductionDW;
    QLabel* FeaturesLabel;
    QListWidget* FeaturesList; // checkable items, one per game option
    QPushButton* OKButton;     // its caption shows the race count status
    QPushButton* CancelButton;

    // The working race list while the dialog is shown (null otherwise).
    const TRaceList* WorkingRaces() const { return Races.get(); }
    void setVisible(bool Visible) override;

public slots:
    void FormActivate();
    void FormDeactivate();
    void RLoadButtonClick();
    void RAddButtonClick();
    void REditButtonClick();
    void RRemoveButtonClick();
    void RaceListDblClick();
    void FeaturesListClickCheck(QListWidgetItem* Item);
    void OKButtonClick();

protected:
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;

private:
    void ShowRaceCountStatus();
    void ShowError(const QString& Text);
    // Adds the race the editor holds after Save to the working list and the list box.
    void AddEditedRace();

    TMapDocument& Doc;
    const TSettings& Settings;
    std::unique_ptr<TIniFile> OwnDefinitions;
    std::unique_ptr<TRaceList> Races;
    TGameOptions Options;
    std::vector<bool> Checked; // the state of FeaturesList's boxes, option by option
};
