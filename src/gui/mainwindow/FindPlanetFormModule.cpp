/*
 * Runs a planet search while the user types and keeps the matches for the caller to read. A change
 * of the field's text calls FindEditChange, which converts the text to the map's code page,
 * searches the document and rebuilds both Found and the list. Found holds the whole result as
 * record indices, while the list shows at most MaxListed of them, with the index stored in each
 * line. ChosenPlanet reads the choice back from the current line. The event filter hands the
 * movement keys to the list, so a line can be picked without leaving the field.
 */
#include "gui/mainwindow/FindPlanetFormModule.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/document/MapDocument.h"
#include "core/editing/PlanetSearch.h"
#include "core/map/MapStore.h"
#include "core/map/RaceList.h"
#include "gui/painting/AnsiText.h"

TFindPlanetForm::TFindPlanetForm(const TMapDocument& ADoc, QWidget* Parent)
    : TCentredDialog(Parent), Doc(ADoc) {
    setObjectName("FindPlanetForm");
    setWindowTitle("Find planet");
    FindLabel = new QLabel("Planet &number or name:", this);
    FindLabel->setObjectName("FindLabel");
    FindEdit = new QLineEdit(this);
    FindEdit->setObjectName("FindEdit");
    FindEdit->setToolTip("A number finds the planet with that number; any other text finds "
                         "the planets whose name, or whose owner's name, contains it, in any "
                         "case");
    FindEdit->setMinimumWidth(FindEdit->fontMetrics().averageCharWidth() * 32);
    // Lets eventFilter see the field's key presses before the field handles them.
    FindEdit->installEventFilter(this);
    FindLabel->setBuddy(FindEdit);
    ResultsLabel = new QLabel(this);
    ResultsLabel->setObjectName("ResultsLabel");
    ResultsList = new QListWidget(this);
    ResultsList->setObjectName("ResultsList");
    ResultsList->setUniformItemSizes(true); // long lists lay out at once
    ResultsList->setMinimumHeight(ResultsList->fontMetrics().height() * 10);
    auto* Buttons = new QDialogButtonBox(this);
    FindButton = Buttons->addButton("Find", QDialogButtonBox::AcceptRole);
    FindButton->setObjectName("FindButton");
    // Enter in the field presses the default button, and does nothing while FindEditChange keeps
    // that button disabled.
    FindButton->setDefault(true);
    CancelButton = Buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    CancelButton->setObjectName("CancelButton");
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(FindEdit, &QLineEdit::textChanged, this, &TFindPlanetForm::FindEditChange);
    // Enter on a line, or a double click (whatever the style makes of activation).
    connect(ResultsList, &QListWidget::itemActivated, this, &QDialog::accept);
    connect(ResultsList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(FindLabel);
    Layout->addWidget(FindEdit);
    Layout->addWidget(ResultsLabel);
    Layout->addWidget(ResultsList, 1);
    Layout->addWidget(Buttons);
    // Sets the state for the empty field: no count and Find disabled. The call has to follow the
    // creation of the button, the label and the list, because it uses them.
    FindEditChange();
}

void TFindPlanetForm::FormActivate() {
    FindEditChange(); // the map may have changed since the last showing
    FindEdit->selectAll();
    FindEdit->setFocus();
}

// The result is a record index, not the number shown in the line. It belongs to the map as it was
// at the last search, so an edit that moves records makes it stale.
int32_t TFindPlanetForm::ChosenPlanet() const {
    const QListWidgetItem* Item = ResultsList->currentItem();
    if (Item == nullptr)
        return Found.empty() ? -1 : static_cast<int32_t>(Found.front());
    return Item->data(Qt::UserRole).toInt();
}

bool TFindPlanetForm::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == FindEdit && Event->type() == QEvent::KeyPress) {
        const int Key = static_cast<QKeyEvent*>(Event)->key();
        if (Key == Qt::Key_Up || Key == Qt::Key_Down || Key == Qt::Key_PageUp ||
            Key == Qt::Key_PageDown) {
            // The list gets a new event with the same key and modifiers, so its current line moves
            // while the focus stays in the field. Returning true then keeps the original key from
            // the field.
            QKeyEvent Copy(QEvent::KeyPress, Key, static_cast<QKeyEvent*>(Event)->modifiers());
            QCoreApplication::sendEvent(ResultsList, &Copy);
            return true;
        }
    }
    return TCentredDialog::eventFilter(Watched, Event);
}

void TFindPlanetForm::FindEditChange() {
    FindButton->setEnabled(!FindEdit->text().trimmed().isEmpty());
    // Deletes the old lines, and with them the current one, before Found is replaced.
    ResultsList->clear();
    // A character the map's code page lacks is in no planet's name.
    const TResult<std::string, QString> Query = TryToAnsi(FindEdit->text());
    // Query.Value() is read only after the conversion succeeded and a map is loaded; otherwise the
    // result is empty.
    Found = Query && Doc.Loaded() ? FindPlanets(Doc, Query.Value()) : std::vector<uint32_t>();
    const QLocale Locale;
    const TRaceList& Races = Doc.RaceList();
    const size_t Listed = std::min<size_t>(Found.size(), MaxListed);
    for (size_t K = 0; K < Listed; ++K) {
        const TPlanetRecord& P = Doc.Planet(Found[K]);
        QString Line =
            QString("%1  %2").arg(P.Number).arg(FromAnsi(std::string(PlanetNameView(P))));
        // Race numbers start at 1 and names at index 0, so race 3 takes the name at index 2. Race
        // 0 adds no owner, and a race beyond the list or without a name shows as "race 7".
        if (P.Race > 0) {
            const QString Owner =
                P.Race <= Races.Count() ? FromAnsi(Races.GetRaceName(P.Race - 1)) : QString();
            Line += "  (" + (Owner.isEmpty() ? "race " + QString::number(P.Race) : Owner) + ")";
        }
        auto* Item = new QListWidgetItem(Line, ResultsList);
        // Keeps the record index with the line, for ChosenPlanet.
        Item->setData(Qt::UserRole, static_cast<int>(Found[K]));
    }
    // Makes the first match the choice until the user moves to another line.
    if (!Found.empty())
        ResultsList->setCurrentRow(0);
    // With 2500 matches the label reads "2,500 planets, the first 1,000 listed" in an English
    // locale.
    if (FindEdit->text().trimmed().isEmpty())
        ResultsLabel->setText(QString());
    else if (Found.size() > Listed)
        ResultsLabel->setText(QString("%1 planets, the first %2 listed")
                                  .arg(Locale.toString(qulonglong(Found.size())))
                                  .arg(Locale.toString(qulonglong(Listed))));
    else
        ResultsLabel->setText(Found.size() == 1 ? QString("1 planet")
                                                : QString("%1 planets").arg(Found.size()));
}
