/*
 * Shows the fields the selected planets share and writes edits back to the document. Refresh
 * carries values from the document to the editors; ApplyField and ApplyType carry them back,
 * checking the text first and then applying a step. Repaints of the map and mouse releases on it
 * trigger Refresh while the panel is visible, so an edit made elsewhere arrives here too. A line
 * edit's modified flag tells the user's typing from text set by Refresh, and both directions
 * depend on it.
 */
#include "gui/mainwindow/PropertiesPanel.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>
#include <string>

#include "core/document/MapDocument.h"
#include "core/map/MapStore.h"
#include "core/rules/GalaxyConfig.h"
#include "core/rules/StringList.h"
#include "core/settings/Settings.h"
#include "gui/mainwindow/MainActions.h"
#include "gui/mainwindow/MainWindowFormModule.h"
#include "gui/mainwindow/MapCanvas.h"
#include "gui/painting/AnsiText.h"

namespace {

// The fields in the planet editor's order and labels.
struct TFieldRow {
    TPlanetField Field;
    const char* Label;
    const char* Name;
};
// The order here is the order of the grid's rows. The last column gives the editor's object name,
// and with "Reason" added that of the label beside it, as in "PropSizeReason".
constexpr TFieldRow Rows[] = {{TPlanetField::Type, "PType", "PropType"},
                              {TPlanetField::Name, "Name", "PropName"},
                              {TPlanetField::RaceNo, "Race", "PropRace"},
                              {TPlanetField::X, "X", "PropX"},
                              {TPlanetField::Y, "Y", "PropY"},
                              {TPlanetField::Size, "Size", "PropSize"},
                              {TPlanetField::Res, "Resources", "PropRes"},
                              {TPlanetField::Pop, "Pop", "PropPop"},
                              {TPlanetField::Ind, "Ind", "PropInd"},
                              {TPlanetField::Col, "Col", "PropCol"},
                              {TPlanetField::Cap, "Cap", "PropCap"},
                              {TPlanetField::Mat, "Mat", "PropMat"}};

// The index of a field in Edits and Reasons.
size_t At(TPlanetField Field) {
    return static_cast<size_t>(Field);
}

} // namespace

TPropertiesPanel::TPropertiesPanel(TMapDocument& ADoc, TSettings& ASettings, TMainForm& AWindow)
    : QDockWidget("Properties", &AWindow), Doc(ADoc), Settings(ASettings), Window(AWindow) {
    setObjectName("PropertiesPanel");
    auto* Body = new QWidget;
    auto* Layout = new QVBoxLayout(Body);
    Heading = new QLabel;
    Heading->setObjectName("PropertiesHeading");
    Layout->addWidget(Heading);
    Fields = new QWidget;
    auto* Grid = new QGridLayout(Fields);
    Grid->setContentsMargins(0, 0, 0, 0);
    int Row = 0;
    for (const TFieldRow& R : Rows) {
        auto* Label = new QLabel(R.Label);
        Grid->addWidget(Label, Row, 0);
        QWidget* Editor;
        if (R.Field == TPlanetField::Type) {
            EditType = new QComboBox;
            Editor = EditType;
            // The signal activated comes from the user's choice alone; Refresh sets the index in
            // code without starting an edit.
            connect(EditType, &QComboBox::activated, this, &TPropertiesPanel::ApplyType);
        } else {
            auto* Edit = new QLineEdit;
            // Type gets no entry, so its pointer in Edits stays null and loops over Rows must test
            // for that.
            Edits[At(R.Field)] = Edit;
            Editor = Edit;
            if (R.Field == TPlanetField::Name)
                Edit->setMaxLength(MaxPlanetNameLength);
            const TPlanetField Field = R.Field;
            // editingFinished comes on Enter and again when the focus leaves. Without the test,
            // tabbing through a field left blank because the planets differ would try to apply the
            // blank to all of them.
            connect(Edit, &QLineEdit::editingFinished, this, [this, Field] {
                if (Edits[At(Field)]->isModified())
                    ApplyField(Field);
            });
        }
        Editor->setObjectName(R.Name);
        Label->setBuddy(Editor);
        Grid->addWidget(Editor, Row, 1);
        auto* Reason = new QLabel;
        Reason->setObjectName(QString(R.Name) + "Reason");
        Reason->setStyleSheet("color: #c00000");
        // A long reason does not widen the panel over the map; its tool tip shows it whole.
        Reason->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        Reasons[At(R.Field)] = Reason;
        Grid->addWidget(Reason, Row, 2);
        ++Row;
    }
    // Spare width goes to the reasons, not to the labels and editors.
    Grid->setColumnStretch(2, 1);
    Layout->addWidget(Fields);
    Layout->addStretch(1);
    auto* Scroll = new QScrollArea;
    Scroll->setWidgetResizable(true);
    Scroll->setWidget(Body);
    setWidget(Scroll);

    Window.addDockWidget(Qt::RightDockWidgetArea, this);
    // The reasons' labels ignore their size hint and add no width to Body's, so room for them is
    // added here.
    Window.resizeDocks({this}, {Body->sizeHint().width() + 260}, Qt::Horizontal);
    hide(); // the map keeps its room until the View menu shows the panel
    QAction* Toggle = toggleViewAction();
    Toggle->setObjectName("PropertiesAction");
    Toggle->setText("Proper&ties");
    Window.Actions->ViewMenu->addAction(Toggle);
    // Every change of the map or the selection repaints the map.
    connect(Window.MapCanvas, &TMapCanvas::Painted, this, &TPropertiesPanel::RefreshIfShown);
    // A click that changed the selection, also where the map is not drawn anew at once.
    Window.MapCanvas->installEventFilter(this);
}

void TPropertiesPanel::RefreshIfShown() {
    if (isVisible())
        Refresh();
}

bool TPropertiesPanel::eventFilter(QObject* Watched, QEvent* Event) {
    // The filter sees the release before the canvas does. The zero timer puts the refresh off
    // until the canvas has handled it and the selection is up to date.
    if (Event->type() == QEvent::MouseButtonRelease)
        QTimer::singleShot(0, this, &TPropertiesPanel::RefreshIfShown);
    // The release is not consumed, so the canvas still gets it.
    return QDockWidget::eventFilter(Watched, Event);
}

void TPropertiesPanel::Refresh() {
    const TSharedProperties Shared = SharedProperties(Doc);
    if (!Doc.Loaded() || Shared.Count == 0)
        Heading->setText("No planet selected");
    else if (Shared.Number)
        Heading->setText(QString("Planet %1").arg(*Shared.Number));
    else
        Heading->setText(QLocale().toString(Shared.Count) + " planets selected");
    Fields->setEnabled(Doc.Loaded() && Shared.Count > 0);

    TStringList Types;
    Settings.GalaxyConfig().GetTypeNames(Types);
    QStringList Names;
    for (const std::string& Name : Types.Lines)
        Names << FromAnsi(Name);
    // The list is rebuilt only when the names differ from those in the combo, as after a change of
    // the galaxy's configuration; otherwise its items stay untouched.
    bool Same = EditType->count() == Names.size();
    for (int I = 0; Same && I < Names.size(); ++I)
        Same = EditType->itemText(I) == Names[I];
    if (!Same) {
        EditType->clear();
        EditType->addItems(Names);
    }
    // The type's text is its number, which is also its index in the combo. Types that differ give
    // -1 and a blank combo; so does a number past the end, such as 3 with three names (0 to 2).
    const std::optional<std::string>& Type = Shared[TPlanetField::Type];
    const int TypeIndex = Type ? std::stoi(*Type) : -1;
    EditType->setCurrentIndex(TypeIndex < EditType->count() ? TypeIndex : -1);

    for (const TFieldRow& R : Rows) {
        QLineEdit* Edit = Edits[At(R.Field)];
        // Edit is null for Type, which the combo has already shown.
        if (!Edit || (Edit->hasFocus() && Edit->isModified()))
            continue; // the user's typing stays
        const QString Text = Shared[R.Field] ? FromAnsi(*Shared[R.Field]) : QString();
        // setText also resets the modified flag. A field that already shows the right text is left
        // alone and keeps its cursor and its reason.
        if (Edit->text() != Text || Edit->isModified()) {
            Edit->setText(Text);
            Reasons[At(R.Field)]->clear();
        }
    }
}

void TPropertiesPanel::ShowReason(TPlanetField Field, const QString& Text) {
    Reasons[At(Field)]->setText(Text);
    Reasons[At(Field)]->setToolTip(Text);
}

bool TPropertiesPanel::ApplyField(TPlanetField Field) {
    // Nothing is applied in the middle of a gesture on the map; the typed text stays, still marked
    // as modified.
    if (!Doc.Loaded() || Doc.CountSelected() == 0 || Window.MapCanvas->GestureActive())
        return false;
    QLineEdit* Edit = Edits[At(Field)];
    // The document's texts are ANSI, so a text that cannot be converted is refused before the
    // field's own rules are checked.
    const TResult<std::string, QString> Ansi = TryToAnsi(Edit->text());
    if (!Ansi) {
        ShowReason(Field, Ansi.Error());
        return false;
    }
    std::string Text = Ansi.Value();
    const TFieldProblem Problem = CheckPropertyEdit(Doc, Field, Text, Settings.GalaxyConfig());
    if (Problem.Field != TPlanetField::None) {
        // A new value of one field may break the rule of another (Size and Pop): the reason
        // stands beside the field that was edited.
        ShowReason(Field, FromAnsi(Problem.Text));
        return false;
    }
    try {
        // The whole selection changes in one step; if making or applying it throws, the text stays
        // modified in its field.
        Doc.Apply(MakePropertyEditStep(Doc, Field, Text));
    } catch (const std::exception& Error) {
        Window.ShowError(Error);
        return false;
    }
    ShowReason(Field, {});
    // The flag has to go before Refresh, which would otherwise skip this field while it has the
    // focus. It also keeps the later loss of focus from applying the same value twice.
    Edit->setModified(false);
    Window.UpdateMenus();
    Window.MapCanvas->update();
    Refresh();
    return true;
}

void TPropertiesPanel::ApplyType(int Index) {
    if (!Doc.Loaded() || Doc.CountSelected() == 0 || Index < 0 || Window.MapCanvas->GestureActive())
        return;
    // The combo's index is the type's number, so the third entry is checked and applied as "2".
    std::string Text = std::to_string(Index);
    const TFieldProblem Problem =
        CheckPropertyEdit(Doc, TPlanetField::Type, Text, Settings.GalaxyConfig());
    if (Problem.Field != TPlanetField::None) {
        ShowReason(TPlanetField::Type, FromAnsi(Problem.Text));
        // The combo already shows the refused choice when activated arrives, so it has to be set
        // back.
        Refresh(); // the combo shows the planets' type again
        return;
    }
    ShowReason(TPlanetField::Type, {});
    Doc.Apply(MakePropertyEditStep(Doc, TPlanetField::Type, Text));
    Window.UpdateMenus();
    // The repaint this asks for emits Painted, which refreshes the visible panel.
    Window.MapCanvas->update();
}
