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

class TConfigEditForm : public TCentredDialog {
    Q_OBJECT
public:
    explicit TConfigEditForm(QWidget* Parent = nullptr);

    QTabWidget* PageControl1;
    QTableWidget* SaveOptionsGrid;
    QPushButton* Button4;
    QPushButton* Button5;
    QPushButton* Button6;
    QTableWidget* LoadOptionsGrid;
    QPushButton* Button7;
    QPushButton* Button8;
    QPushButton* Button9;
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
    QPushButton* Button1; // Ok
    QPushButton* Button2; // Cancel
    QPushButton* Button3; // Apply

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
    void Button1Click();
    void Button2Click();
    // Apply: writes the working copy; false, with the message shown, when it was refused.
    bool Button3Click();

private:
    void ShowFormats(QTableWidget* Grid, const std::vector<TFormatRow>& Rows);
    void ShowGameOptions(int CurrentRow);
    void ShowProductions(int CurrentRow);
    // The selections of the three default lists into the working copy.
    void ReadDefaultSelections();
    void RunGameOptionDialog(bool AppendMode);
    void RunProductionDialog(bool AppendMode);
    bool AskRemove(const QString& Question);
};

extern TConfigEditForm* ConfigEditForm;
