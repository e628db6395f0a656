#pragma once
// The main property dialog "Edit main property", the editor of Define.lst: load and save
// formats (shown only), game options, production items, code-table and pack-mode lists,
// template names (shown only), defaults and the retry count. It works on a copy loaded
// each time it opens and writes it back as a whole on Ok or Apply.
#include "gui/widgets/WindowPlacement.h"

#include "core/defeditor/DefinitionsCopy.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TEditProductionForm;
class TGameOptionsEditForm;
class TMapDocument;
class TSettings;

class TConfigEditForm : public TCentredDialog {
    Q_OBJECT
public:
    // Settings holds the Define.lst the dialog edits and the templates it lists; Doc takes
    // the retry limit that Ok and Apply write.
    TConfigEditForm(TMapDocument& Doc, TSettings& Settings, QWidget* Parent = nullptr);

    // The item dialogs of the game options and production pages.
    TGameOptionsEditForm* GameOptionsEditForm;
    TEditProductionForm* EditProductionForm;

    QTabWidget* PageControl; // its tab bar hidden: PageList chooses the page
    QListWidget* PageList;   // the pages' names, each whole
    QTableWidget* SaveOptionsGrid;
    QPushButton* AppendSaveOptionsButton;
    QPushButton* EditSaveOptionsButton;
    QPushButton* RemoveSaveOptionsButton;
    QTableWidget* LoadOptionsGrid;
    QPushButton* AppendLoadOptionsButton;
    QPushButton* EditLoadOptionsButton;
    QPushButton* RemoveLoadOptionsButton;
    QTableWidget* GameOptionsGrid;
    QPushButton* AppendGameOptionsButton;
    QPushButton* EditGameOptionsButton;
    QPushButton* RemoveGameOptionsButton;
    QTableWidget* ProductionGrid;
    QPushButton* AppendProductionButton;
    QPushButton* EditProductionButton;
    QPushButton* RemoveProductionButton;
    QPlainTextEdit* CodingMemo;
    QPlainTextEdit* PackingMemo;
    QListWidget* TemplatesList;
    QPushButton* AppendTemplatesButton;
    QPushButton* EditTemplatesButton;
    QPushButton* RemoveTemplatesButton;
    QLineEdit* DefaultEdit;
    QLineEdit* NecessaryEdit;
    QComboBox* DefaultHWList;
    QComboBox* DefaultDWList;
    QComboBox* DefaultOtherList;
    QLineEdit* RetryEdit;
    QPushButton* OKButton;
    QPushButton* CancelButton;
    QPushButton* ApplyButton;

    // The game options and production items as the grids show them, with the default
    // lists' selections. The item dialogs edit it; the other fields are read from their
    // controls when the copy is written.
    TDefinitionsCopy WorkingCopy;

public slots:
    // Loads everything afresh from Define.lst, every time the dialog is shown.
    void FormActivate() override;
    void AppendGameOptionsButtonClick();
    void EditGameOptionsButtonClick();
    void RemoveGameOptionsButtonClick();
    void GameOptionsGridDblClick();
    void AppendProductionButtonClick();
    void EditProductionButtonClick();
    void RemoveProductionButtonClick();
    void ProductionGridDblClick();
    void OKButtonClick();
    void CancelButtonClick();
    // Writes the working copy; false, with the message shown, when it was refused.
    bool ApplyButtonClick();

private:
    void ShowFormats(QTableWidget* Grid, const std::vector<TFormatRow>& Rows);
    void ShowGameOptions(int CurrentRow);
    void ShowProductions(int CurrentRow);
    // The selections of the three default lists into the working copy.
    void ReadDefaultSelections();
    void RunGameOptionDialog(bool AppendMode);
    void RunProductionDialog(bool AppendMode);
    bool AskRemove(const QString& Question);

    TMapDocument& Doc;
    TSettings& Settings;
};
