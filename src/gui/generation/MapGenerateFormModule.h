#pragma once
// The map generation dialog: a galaxy template, size, race and planet counts, and either
// automatic generation by the loaded plug-in or an empty map for manual filling. It opens
// centred on the screen and runs FormActivate each time it is shown. Generate works on a
// fresh document of its own; only OK hands that map to the open document, so Cancel or a
// failed run leaves the open map as it was.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/generation/TemplateChoice.h"
#include "gui/widgets/WindowPlacement.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class TGeneratorHost;
class TMapDocument;
class TPreviewPicture;
class TSettings;

class TMapGenerateForm : public TCentredDialog {
    Q_OBJECT
public:
    // Doc is the open map that OK replaces; Settings gives the templates and the new game's
    // defaults; Host is the plug-in that generates.
    TMapGenerateForm(TMapDocument& Doc, TSettings& Settings, TGeneratorHost& Host,
                     QWidget* Parent = nullptr);
    ~TMapGenerateForm() override;

    // The automatic generation into the fresh document Fresh (GenerateMap with the dialog's
    // settings and host), replaceable so tests can make it fail or throw.
    std::function<bool(TMapDocument& Fresh, double Size, uint32_t Races, uint32_t Planets,
                       const std::string& TemplateName)>
        GenerateCall;

    // The map the last Generate made, which OK adopts; null while the dialog is closed.
    const TMapDocument* Generated() const { return Fresh.get(); }

    QLabel* TemplateLabel;
    QComboBox* ConfigsList;
    QGroupBox* CreationModeGroup;
    QRadioButton* AutomaticButton;
    QRadioButton* ManualButton;
    QLabel* SizeLabel;
    QLineEdit* SizeEdit;
    QLabel* RacesCountLabel;
    QLineEdit* RacesCountEdit;
    QLabel* PlanetsCountLabel;
    QLineEdit* PlanetsCountEdit;
    QPushButton* GenerateButton;
    QPushButton* OKButton;
    QPushButton* CancelButton;
    // Beside the dialog's own controls: what the chosen template asks of each race and its planet
    // types, and a button that ends the dialog so that the map window loads a map instead.
    QLabel* TemplateInfo;
    QPushButton* OpenMapButton;
    // The dialog's result when it ended with OpenMapButton.
    static constexpr int OpenMapResult = 2;
    QLabel* MessageLine; // why Generate refused a value
    // A small picture of the galaxy the fields ask for, generated off the GUI thread into a
    // document of its own as the fields change; it says why there is none.
    TPreviewPicture* PreviewPicture;
    static constexpr int PreviewSide = 180; // the picture's side in device-independent pixels

    // Every template of every plug-in (the list shows each with its plug-in); the first
    // one meant for the loaded plug-in is chosen. Choosing a template of another plug-in
    // loads that plug-in; Cancel brings back the one loaded when the dialog opened.
    void SetTemplates(const std::vector<TTemplateChoice>& Templates);
    // Waits for the preview's worker to finish its runs (before the dialog uses the
    // plug-in itself).
    void WaitForPreview();

public slots:
    void FormActivate() override;
    void AutomaticButtonClick();
    void ManualButtonClick();
    void SizeEditChange();
    void RacesCountEditChange();
    void PlanetsCountEditChange();
    void GenerateButtonClick();
    void OKButtonClick();
    void ConfigsListChange();
    void OpenMapButtonClick();
    // Asks the worker for a picture of what the fields now say.
    void RequestPreview();
    // Every end of the dialog: the plug-in is bound to the open map again and the fresh
    // document is dropped.
    void done(int Result) override;

protected:
    // Enter presses the button that has the focus (OK after a generation); in one of the
    // count fields it runs Generate (eventFilter).
    void keyPressEvent(QKeyEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void SetCountsEnabled(bool Enabled);
    // The proposal of the chosen template in the count fields (the last values used when the
    // fields were empty and values were used before).
    void ProposeCounts(bool PreferLastUsed);
    // The plug-in of the chosen template, loaded when another one is; false when it failed.
    bool UseTemplatePlugin();
    // The template the list names at Index (its first column).
    QString TemplateAt(int Index) const;
    // A new fresh document for a run of Generate.
    void StartRun();
    // Binds the plug-in to the open map again when it is bound to the fresh document.
    void ReleaseHost();

    TMapDocument& Doc;
    TSettings& Settings;
    TGeneratorHost& Host;
    // The document Generate fills: made when the dialog opens and anew for every run, so a
    // failed run leaves no half map that OK could adopt.
    std::unique_ptr<TMapDocument> Fresh;
    QTimer* PreviewTimer; // a pause in typing asks for a picture
    // What the count fields held when they were last proposed: they follow the template
    // until the user changes them.
    QStringList Proposed;
    // The plug-in loaded when the dialog opened.
    std::string PluginAtOpen;
};
