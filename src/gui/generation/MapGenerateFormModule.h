#pragma once
// The map generation dialog: a galaxy template, size, race and planet counts, and either
// automatic generation by the loaded plug-in or an empty map for manual filling. It opens
// centred on the screen and runs FormActivate each time it is shown.
#include <cstdint>
#include <functional>
#include <string>

#include "gui/widgets/WindowPlacement.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TMapGenerateForm : public TCentredDialog {
    Q_OBJECT
public:
    explicit TMapGenerateForm(QWidget* Parent = nullptr);

    // The automatic generation (GenerateMap), replaceable so tests can make it fail or throw.
    std::function<bool(double Size, uint32_t Races, uint32_t Planets,
                       const std::string& TemplateName)>
        GenerateCall;

    QLabel* Label1;
    QComboBox* ConfigsList;
    QGroupBox* RadioGroup1;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QLabel* Label2;
    QLineEdit* SizeEdit;
    QLabel* Label3;
    QLineEdit* RacesCountEdit;
    QLabel* Label4;
    QLineEdit* PlanetsCountEdit;
    QPushButton* Button1;
    QPushButton* OKButton;
    QPushButton* Button3;
    // Beside the dialog's own controls: what the chosen template asks of each race and its planet
    // types, and a button that ends the dialog so that the map window loads a map instead.
    QLabel* TemplateInfo;
    QPushButton* OpenMapButton;
    // The dialog's result when it ended with OpenMapButton.
    static constexpr int OpenMapResult = 2;
    QLabel* MessageLine; // why Generate refused a value

public slots:
    void FormActivate() override;
    void RadioButton1Click();
    void RadioButton2Click();
    void SizeEditChange();
    void RacesCountEditChange();
    void PlanetsCountEditChange();
    void Button1Click();
    void OKButtonClick();
    void ConfigsListChange();
    void OpenMapButtonClick();

protected:
    // Enter presses the button that has the focus (OK after a generation); in one of the
    // count fields it runs Generate (eventFilter).
    void keyPressEvent(QKeyEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void SetCountsEnabled(bool Enabled);
};

extern TMapGenerateForm* MapGenerateForm;
