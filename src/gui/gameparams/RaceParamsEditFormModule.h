#pragma once
// The editor of one race's parameters: name, password (masked), mail address, code table
// and pack mode. The game parameters dialog fills it and reads it after Save.
#include <QDialog>
#include <string>
#include <vector>

#include "core/gameparams/RaceChecks.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TRaceParamsEditForm : public QDialog {
    Q_OBJECT
public:
    explicit TRaceParamsEditForm(QWidget* Parent = nullptr);

    QLabel* NameLabel;
    QLineEdit* NameEdit;
    QLabel* PasswordLabel;
    QLineEdit* PasswordEdit;
    QLabel* AddressLabel;
    QLineEdit* AddressEdit;
    QLabel* CodeLabel;
    QComboBox* CodeCB;
    QLabel* PackLabel;
    QComboBox* PackCB;
    QPushButton* SaveButton; // Enter
    // Cancel: also Escape and the close box, as in every other dialog, so that no key
    // keeps a race the user meant to drop.
    QPushButton* CancelButton;

    // The code tables and pack modes the lists offer.
    void SetChoices(const std::vector<std::string>& CodeTables,
                    const std::vector<std::string>& PackModes);
    // Shows a race's five fields; a code table or pack mode the lists lack is added to them.
    void SetFields(const TRaceFields& Race);
    // The fields of a race to add: "NewRace", no password, "NewAddress", the first code table
    // and pack mode.
    void SetNewRace();
    // The five fields as shown: the edits' texts and the code table and pack mode shown in
    // the lists (a selected item, or text typed by hand).
    TRaceFields Fields() const;
    void setVisible(bool Visible) override;

public slots:
    void FormActivate();
    // Refuses a field with a forbidden character (focus on it and a short message), so no
    // race line can be spoiled; otherwise closes with OK.
    void SaveButtonClick();

protected:
    void showEvent(QShowEvent* Event) override;
};
