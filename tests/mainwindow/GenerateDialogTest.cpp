// The map generation dialog driven through its real widgets, with the Fixed.dll plug-in,
// and the progress window as the plug-ins drive it.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QWindow>
#include <QtTest>
#include <memory>
#include <stdexcept>

#include "DocumentEdits.h"
#include "StoreCopy.h"
#include "WindowTestSupport.h"
#include "core/document/MapDocument.h"
#include "core/generation/GeneratorHost.h"
#include "core/generation/ProgressCallback.h"
#include "core/map/MapStore.h"
#include "core/settings/Settings.h"
#include "gui/generation/MapGenerateFormModule.h"
#include "gui/generation/PreviewPicture.h"
#include "gui/generation/ProgressGeneratorFormModule.h"
#include "gui/mainwindow/EditActions.h"
#include "gui/mainwindow/MainWindowFormModule.h"
#include "gui/mainwindow/Program.h"
#include "gui/painting/MapPainter.h"
#include "gui/planeteditor/EditPlanetFormModule.h"

namespace {

// The progress window receives the plug-ins' calls while it is the program's progress sink,
// as it is during a generation.
struct TProgressSinkFor {
    // Installs Sink for the lifetime of the object. A test keeps one as a local, so the calls it
    // makes to ProgressCallback reach the window while the local is in scope.
    explicit TProgressSinkFor(TProgressSink* Sink) { SetProgressSink(Sink); }
    // Sets the sink to null instead of putting back an earlier one, so two of these must not be
    // nested: after the inner one ends, the outer one's window would receive nothing more. It also
    // runs when a failed check returns early from the test.
    ~TProgressSinkFor() { SetProgressSink(nullptr); }
};

} // namespace

// Each test calls Open, types into the fields with Fill, presses Generate and then checks three
// places: the dialog's widgets, the map the dialog holds (Generated) and the program's open
// document (Doc). A generated map reaches Doc only through OK, so many tests check both documents.
// The slots need no order among themselves, because cleanup stops the program after each one and
// Open starts it again.
class GenerateDialogTest : public QObject, public TWindowTest {
    Q_OBJECT

private:
    // Taken from MainForm by Open, not owned here. Nothing in this class resets it after a test,
    // so the helpers below may be used only after Open has run in the same test.
    TMapGenerateForm* Dialog = nullptr;

    // Templates is the text of the template list, DefineLst that of the definitions; StartIn takes
    // them the other way round. A failed QVERIFY in here returns from Open only, and the calling
    // test still goes on.
    void Open(const char* Templates, const char* DefineLst = "") {
        QVERIFY(StartIn(DefineLst, Templates));
        MainForm->FillTemplateList();
        Dialog = MainForm->GenerateForm;
        Dialog->show();
        // A window is shown asynchronously by the window system. Clicks, focus and geometry can be
        // relied on only once it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(Dialog));
    }
    // Takes texts, not numbers, so that a test can also enter what the dialog must refuse, such as
    // "", "big" or "1000,5".
    void Fill(const QString& Size, const QString& Races, const QString& PlanetsText) {
        Retype(Dialog->SizeEdit, Size);
        Retype(Dialog->RacesCountEdit, Races);
        Retype(Dialog->PlanetsCountEdit, PlanetsText);
    }
    // The click is delivered before mouseClick returns, and the whole generation runs inside it,
    // so a test can check the result on the next line.
    void Generate() { QTest::mouseClick(Dialog->GenerateButton, Qt::LeftButton); }
    // Asks the dialog for its own focus widget rather than the application's, so the answer
    // doesn't depend on the dialog being the active window. The result is an empty string when no
    // child has had the focus.
    QString Focused() const {
        return Dialog->focusWidget() ? Dialog->focusWidget()->objectName() : QString();
    }
    // The name must match exactly. A name not in the list gives index -1, which clears the choice.
    // Setting the index the list already has emits no change signal, so the dialog doesn't react
    // to it.
    void SelectTemplate(const QString& Name) {
        Dialog->ConfigsList->setCurrentIndex(Dialog->ConfigsList->findText(Name));
    }
    // The map the last Generate made, which OK would adopt.
    const TMapDocument& Generated() {
        // Stands in when the dialog holds no map, so a check on the result fails with a readable
        // comparison instead of reading through a null pointer.
        static const TMapDocument None;
        return Dialog->Generated() ? *Dialog->Generated() : None;
    }
    // A changed map open in the program: galaxy 77, 12 planets.
    void OpenChangedMap() {
        // Size 77 and 12 planets differ from what the tests generate, so a map that was replaced
        // shows at once. Only the planet counter is raised; no planet record is filled in.
        CommitEmptyMap(Doc(), 77);
        ChangeMap(Doc(), [](TMapState& Map) { Map.Counters.PlanetCount = 12; });
    }

private slots:
    // ReadsTheSizeInTheUsersLocale changes the default locale of the whole process. Setting it
    // again before each test keeps number formats the same whatever ran before.
    void init() { QLocale::setDefault(QLocale::c()); }
    // Runs after a failed test and after each data row too, so the next one starts without this
    // one's window, plug-in or folder.
    void cleanup() { StopAndClean(); }

    void ListsTheTemplatesOfTheLoadedPlugin() {
        Open(FixedTemplates);
        // Every template of every plug-in; the first one of the loaded plug-in is chosen.
        QCOMPARE(Dialog->ConfigsList->count(), 4);
        QCOMPARE(Dialog->ConfigsList->itemText(0), QString("Need2"));
        QCOMPARE(Dialog->ConfigsList->currentIndex(), 0);
        QVERIFY(Dialog->ConfigsList->isEnabled());
        QVERIFY(Dialog->TemplateLabel->isEnabled());
        // OK stays off until a generation has succeeded, since there is no map to adopt yet.
        QVERIFY(!Dialog->OKButton->isEnabled());
        QCOMPARE(Focused(), QString("ConfigsList"));
        QCOMPARE(Dialog->windowTitle(), QString("MapGenerateForm"));
        QCOMPARE(Dialog->SizeEdit->maxLength(), 9);
        // The limits are 10000 races and 100000 planets, five and six digits. Each field takes one
        // character more, so a value over the limit can be typed and has to be refused by the
        // check in Generate.
        QCOMPARE(Dialog->RacesCountEdit->maxLength(), 6);
        QCOMPARE(Dialog->PlanetsCountEdit->maxLength(), 7);
        // The text ends in a space, and the comparison includes it.
        QCOMPARE(Dialog->AutomaticButton->toolTip(),
                 QString("Use races & planets count for automatic map generation "));
    }

    // Each template names its plug-in in the list's second column; Spiral's templates need
    // no detour through Files > Property.
    void NamesEachTemplatesPlugin() {
        Open(FixedTemplates);
        const QAbstractItemModel* Model = Dialog->ConfigsList->model();
        QCOMPARE(Model->columnCount(), 2);
        QCOMPARE(Model->index(0, 1).data().toString(), QString("Fixed.dll"));
        // The spelling differs from row 0 in case alone: the column doesn't bring plug-in names to
        // one form.
        QCOMPARE(Model->index(1, 1).data().toString(), QString("FIXED.DLL"));
        QCOMPARE(Model->index(3, 0).data().toString(), QString("ForOthers"));
        QCOMPARE(Model->index(3, 1).data().toString(), QString("Other.dll"));
        QCOMPARE(Dialog->ConfigsList->currentText(), QString("Need2")); // the name alone
    }

    // Choosing a template of another plug-in loads that plug-in (bound to the open map again);
    // its map taken with OK keeps it, Cancel brings back the plug-in the dialog opened with.
    void ChoosingATemplateLoadsItsPlugin() {
        Open(FixedTemplates);
        // Other.dll is the same plug-in under a second file name. ForOthers is listed even while
        // that file is absent, so copying it after Open is early enough; it is needed only when
        // the template is chosen.
        QVERIFY(QFile::copy(FIXED_PLUGIN, Folder->File("DLLs/Other.dll")));
        OpenChangedMap();
        // The copy is taken after the changes to the map. FirstDifference gives an empty string
        // when the document still equals the copy, and otherwise tells where they part.
        const TStoreCopy Before(Doc());
        SelectTemplate("ForOthers");
        QCOMPARE(Host().Name(), std::string("Other.dll"));
        // Loading another plug-in must also bind it to the open document, or later calls would
        // work on no map. The same is checked after Cancel and after OK.
        QCOMPARE(Host().BoundDocument(), &Doc());
        QCOMPARE(Before.FirstDifference(Doc()), std::string());
        QCOMPARE(Dialog->MessageLine->text(), QString());
        QTest::mouseClick(Dialog->CancelButton, Qt::LeftButton);
        QCOMPARE(Host().Name(), std::string("Fixed.dll"));
        QCOMPARE(Host().BoundDocument(), &Doc());
        QCOMPARE(Before.FirstDifference(Doc()), std::string());

        // Cancel closed the dialog, so the second half opens it again and takes the other way out,
        // with OK.
        Dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(Dialog));
        SelectTemplate("ForOthers");
        Fill("100", "10", "10"); // home worlds only: the template has type 0 alone
        Generate();
        QVERIFY(Dialog->OKButton->isEnabled());
        QTest::mouseClick(Dialog->OKButton, Qt::LeftButton);
        QCOMPARE(Host().Name(), std::string("Other.dll"));
        QCOMPARE(Host().BoundDocument(), &Doc());
        // The open map had 12 planets, so 10 shows that the generated one took its place.
        QCOMPARE(Doc().PlanetCount(), 10u);
    }

    void APluginThatCannotBeLoadedSaysSo() {
        Open(FixedTemplates);
        SelectTemplate("ForOthers"); // Other.dll is not in DLLs
        QVERIFY(Dialog->MessageLine->text().startsWith("Can't load "));
        // A failed load leaves no plug-in at all; the earlier one isn't kept. Choosing Need0 next
        // therefore has to load Fixed.dll again.
        QVERIFY(!Host().Loaded());
        SelectTemplate("Need0"); // back to a plug-in that loads
        QCOMPARE(Host().Name(), std::string("Fixed.dll"));
        QTest::mouseClick(Dialog->CancelButton, Qt::LeftButton);
        QCOMPARE(Host().Name(), std::string("Fixed.dll"));
    }

    // The count fields start from the template's proposal; after a generation, the values
    // last used; typed counts stay when another template is chosen.
    void CountsStartFromTheProposalOrTheLastUsed() {
        // The last used values are kept in the user's settings and outlive a test and even a run.
        // They are removed before the dialog opens, or the fields could start from them instead of
        // the proposal.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Orvandel", "Orvandel")
            .remove("Generation");
        Open(FixedTemplates);
        // Need2: two start planets a race, so ten planets for each of 25 races.
        QCOMPARE(Dialog->SizeEdit->text(), QString("900"));
        QCOMPARE(Dialog->RacesCountEdit->text(), QString("25"));
        QCOMPARE(Dialog->PlanetsCountEdit->text(), QString("250"));
        Generate(); // a proposal passes the check
        QVERIFY(Dialog->OKButton->isEnabled());
        Fill("500", "3", "40");
        // Another template brings another proposal, but the typed 3 must not be overwritten by it.
        SelectTemplate("Need0");
        QCOMPARE(Dialog->RacesCountEdit->text(), QString("3"));
        Generate();
        QVERIFY(Dialog->OKButton->isEnabled());
        QTest::mouseClick(Dialog->CancelButton, Qt::LeftButton);
        // Emptying the fields proves that the texts seen after reopening come from the stored
        // values and not from what the widgets still held. The values stored are those of the last
        // generation, although the dialog was cancelled.
        Fill("", "", "");
        Dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(Dialog));
        QCOMPARE(Dialog->SizeEdit->text(), QString("500"));
        QCOMPARE(Dialog->RacesCountEdit->text(), QString("3"));
        QCOMPARE(Dialog->PlanetsCountEdit->text(), QString("40"));
    }

    // A picture of the galaxy the fields ask for, made by the plug-in on a worker thread
    // into a document of its own, follows the fields; the open map and the plug-in's binding
    // stay as they were.
    void ThePreviewFollowsTheFields() {
        Open(FixedTemplates);
        OpenChangedMap();
        const TStoreCopy Before(Doc());
        Fill("1000", "4", "50");
        // The worker may first finish pictures for half-filled fields. Waiting for 50 planets, the
        // last value typed, and then for nothing pending makes sure the picture examined below is
        // the final one.
        QTRY_COMPARE(Dialog->PreviewPicture->Shown().Planets, 50u);
        QTRY_VERIFY(!Dialog->PreviewPicture->Pending());
        QVERIFY(!Dialog->PreviewPicture->pixmap().isNull());
        const QImage Shot = Dialog->PreviewPicture->pixmap().toImage();
        // Fixed.dll's first planet, a home world, lies at the galaxy's origin: bottom left.
        QCOMPARE(QColor(Shot.pixel(0, Shot.height() - 1)),
                 QColor(ColorToRgb(Settings().Colors.HomeWorld)));
        // The middle of the top edge holds no planet here, so it shows the background.
        QCOMPARE(QColor(Shot.pixel(Shot.width() / 2, 1)),
                 QColor(ColorToRgb(Settings().Colors.Background)));
        Retype(Dialog->RacesCountEdit, "7");
        QTRY_COMPARE(Dialog->PreviewPicture->Shown().Races, 7u);
        Retype(Dialog->RacesCountEdit, "0");
        // A value out of range is explained in place of the picture, and the old picture goes, so
        // it can't be taken for the new values.
        QTRY_COMPARE(Dialog->PreviewPicture->text(), QString("Races must be 1 - 10000"));
        QVERIFY(Dialog->PreviewPicture->pixmap().isNull());
        // The worker must be done before the plug-in's binding and the open map are checked, or a
        // late change would be missed.
        Dialog->WaitForPreview();
        QCOMPARE(Host().BoundDocument(), &Doc());
        QCOMPARE(Before.FirstDifference(Doc()), std::string());
        // A preview isn't a generation: it gives OK nothing to adopt.
        QVERIFY(!Dialog->OKButton->isEnabled());
        // The race count is still the refused 0. Manual mode ignores it, so its message has to
        // give way to the one for an empty galaxy.
        QTest::mouseClick(Dialog->ManualButton, Qt::LeftButton, {},
                          QPoint(8, Dialog->ManualButton->height() / 2));
        QTRY_COMPARE(Dialog->PreviewPicture->text(), QString("Manual: an empty galaxy"));
    }

    void RefusesBadInputByMovingTheFocus_data() {
        QTest::addColumn<QString>("Template");
        QTest::addColumn<QString>("Size");
        QTest::addColumn<QString>("Races");
        QTest::addColumn<QString>("PlanetTotal");
        QTest::addColumn<QString>("Focus");
        QTest::newRow("size 0") << "Need2"
                                << "0"
                                << "3"
                                << "10"
                                << "SizeEdit";
        QTest::newRow("size -1") << "Need2"
                                 << "-1"
                                 << "3"
                                 << "10"
                                 << "SizeEdit";
        QTest::newRow("size empty") << "Need2"
                                    << ""
                                    << "3"
                                    << "10"
                                    << "SizeEdit";
        QTest::newRow("size letters") << "Need2"
                                      << "big"
                                      << "3"
                                      << "10"
                                      << "SizeEdit";
        // Number parsers commonly read "inf" as a valid floating-point value that is above 0, so
        // passing the parser isn't enough for a size.
        QTest::newRow("size infinite") << "Need2"
                                       << "inf"
                                       << "3"
                                       << "10"
                                       << "SizeEdit";
        QTest::newRow("races 0") << "Need2"
                                 << "1000"
                                 << "0"
                                 << "10"
                                 << "RacesCountEdit";
        // One race over the limit. The 100000 planets are allowed and more than the 10001 x 2 =
        // 20002 start planets, so the race count alone is wrong.
        QTest::newRow("races 10001") << "Need2"
                                     << "1000"
                                     << "10001"
                                     << "100000"
                                     << "RacesCountEdit";
        QTest::newRow("races letters") << "Need2"
                                       << "1000"
                                       << "ten"
                                       << "10"
                                       << "RacesCountEdit";
        // Both counts are wrong. The fields are checked in order, and the focus goes to the first
        // bad one.
        QTest::newRow("races first") << "Need2"
                                     << "1000"
                                     << "0"
                                     << "many"
                                     << "RacesCountEdit";
        // Need0 asks for no start planets, so only the upper limit of 100000 can refuse this
        // count.
        QTest::newRow("planets 100001") << "Need0"
                                        << "1000"
                                        << "3"
                                        << "100001"
                                        << "PlanetsCountEdit";
        // Three races with two start planets each need 6 planets, so 5 is one short. Exactly 6 is
        // accepted, as GeneratesWithinTheLimits shows.
        QTest::newRow("below races x start planets") << "Need2"
                                                     << "1000"
                                                     << "3"
                                                     << "5"
                                                     << "PlanetsCountEdit";
        QTest::newRow("planets negative") << "Need0"
                                          << "1000"
                                          << "3"
                                          << "-5"
                                          << "PlanetsCountEdit";
        // An empty count isn't read as 0, which this template would accept.
        QTest::newRow("planets empty") << "Need0"
                                       << "1000"
                                       << "3"
                                       << ""
                                       << "PlanetsCountEdit";
    }
    void RefusesBadInputByMovingTheFocus() {
        QFETCH(QString, Template);
        QFETCH(QString, Size);
        QFETCH(QString, Races);
        QFETCH(QString, PlanetTotal);
        QFETCH(QString, Focus);
        Open(FixedTemplates);
        SelectTemplate(Template);
        OpenChangedMap();
        const TStoreCopy Before(Doc());
        Fill(Size, Races, PlanetTotal);
        Generate();
        QCOMPARE(Focused(), Focus);
        // The refused value is selected, so typing replaces it.
        const auto* Edit = qobject_cast<QLineEdit*>(Dialog->focusWidget());
        // The cast gives null when the focus is on something other than a line edit, which must
        // end the test before Edit is used.
        QVERIFY(Edit);
        // In the rows with an empty field both texts are empty, so the comparison holds there as
        // well.
        QCOMPARE(Edit->selectedText(), Edit->text());
        QVERIFY(!Dialog->OKButton->isEnabled());
        QCOMPARE(Doc().GalaxySize(), 77.0);
        QCOMPARE(Doc().PlanetCount(), 12u);
        QVERIFY(Doc().Modified());
        QCOMPARE(Before.FirstDifference(Doc()), std::string());
    }

    void GeneratesWithinTheLimits_data() {
        QTest::addColumn<QString>("Template");
        QTest::addColumn<QString>("Races");
        QTest::addColumn<QString>("PlanetTotal");
        QTest::newRow("exactly races x start planets") << "Need2"
                                                       << "3"
                                                       << "6";
        // Both counts at their upper limits: 10000 x 2 = 20000 start planets fit into 100000.
        QTest::newRow("races 10000, planets 100000") << "Need2"
                                                     << "10000"
                                                     << "100000";
        // With no start planets the least count is 1 x 0 = 0, so a galaxy without planets is
        // allowed.
        QTest::newRow("planets 0 with no start planets") << "Need0"
                                                         << "1"
                                                         << "0";
        QTest::newRow("blanks around the counts") << "Need0"
                                                  << " 4 "
                                                  << " 9 ";
    }
    void GeneratesWithinTheLimits() {
        QFETCH(QString, Template);
        QFETCH(QString, Races);
        QFETCH(QString, PlanetTotal);
        Open(FixedTemplates);
        SelectTemplate(Template);
        // The open document gets one race line without having a map. Afterwards it must still have
        // that line, and the generated map must have none, which shows that the two share nothing.
        AddRaces(Doc(), {"\"old\",\"\",\"\",\"\",\"\""});
        Fill("1000", Races, PlanetTotal);
        Generate();
        // After a success the focus moves to OK, so that Enter takes the map.
        QCOMPARE(Focused(), QString("OKButton"));
        QVERIFY(Dialog->OKButton->isEnabled());
        QCOMPARE(Generated().GalaxySize(), 1000.0);
        QCOMPARE(Generated().GalaxyHalfSize(), 500.0);
        QCOMPARE(Generated().RaceCount(), Races.trimmed().toUInt());
        QCOMPARE(Generated().PlanetCount(), PlanetTotal.trimmed().toUInt());
        QCOMPARE(Generated().RaceList().Count(), 0);
        // The open document is left alone until OK.
        QVERIFY(!Doc().Loaded());
        QCOMPARE(Doc().RaceList().Count(), 1);
        // The template used is recorded in the settings at once, before OK.
        QCOMPARE(QString::fromStdString(Settings().GalaxyConfig().TemplateName), Template);
        QVERIFY(Dialog->GenerateButton->isEnabled());
    }

    void ReadsTheSizeInTheUsersLocale() {
        Open(FixedTemplates);
        // Set after the dialog was made, so the size has to be read with the locale in force when
        // Generate is pressed. In German the comma is the decimal sign.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        Fill("1000,5", "1", "2");
        Generate();
        QVERIFY(Dialog->OKButton->isEnabled());
        QCOMPARE(Generated().GalaxySize(), 1000.5);
        Fill("1.000", "1", "2"); // no group separators
        Generate();
        QCOMPARE(Focused(), QString("SizeEdit"));
    }

    void EnterPressesAFocusedButtonOrGenerates() {
        Open(FixedTemplates);
        Fill("1000", "2", "4");
        QTest::keyClick(Dialog->PlanetsCountEdit, Qt::Key_Return); // in a count field: Generate
        // Enter in a field must not reach OK or close the dialog, as a dialog's default button
        // could make it do.
        QVERIFY(Dialog->isVisible());
        QVERIFY(Dialog->OKButton->isEnabled());
        QCOMPARE(Generated().PlanetCount(), 4u);
        QCOMPARE(Focused(), QString("OKButton"));
        // Six planets instead of four tell the second generation from the first.
        Fill("1000", "2", "6");
        Dialog->GenerateButton->setFocus();
        QTest::keyClick(Dialog->GenerateButton, Qt::Key_Return);
        QCOMPARE(Generated().PlanetCount(), 6u);
        QCOMPARE(Focused(), QString("OKButton"));
        // Key_Enter is the key on the number pad and Key_Return the one on the main keyboard; both
        // have to work.
        QTest::keyClick(Dialog->OKButton, Qt::Key_Enter);
        QVERIFY(!Dialog->isVisible());
        QCOMPARE(Dialog->result(), int(QDialog::Accepted));
        QCOMPARE(Doc().GameName(), std::string("game"));
        QCOMPARE(Doc().PlanetCount(), 6u);
        QVERIFY(Doc().Loaded());
        QVERIFY(Doc().Modified());
    }

    void ManualModeIgnoresTheCounts() {
        Open(FixedTemplates);
        // Manual mode uses no template, so the recorded name must be the same at the end.
        const std::string Before = Settings().GalaxyConfig().TemplateName;
        // On the button's mark: a radio button stretched by its layout takes clicks on its
        // mark and text only.
        QTest::mouseClick(Dialog->ManualButton, Qt::LeftButton, {},
                          QPoint(8, Dialog->ManualButton->height() / 2));
        QVERIFY(!Dialog->RacesCountEdit->isEnabled());
        QVERIFY(!Dialog->PlanetsCountEdit->isEnabled());
        QVERIFY(!Dialog->RacesCountLabel->isEnabled());
        QVERIFY(!Dialog->PlanetsCountLabel->isEnabled());
        // The fields are disabled and take no keys, so setText puts in what no number parser
        // accepts. Generate must not look at it.
        Dialog->RacesCountEdit->setText("x!");
        Dialog->PlanetsCountEdit->setText("-?");
        // An open map with 50 planets and 5 races, against the 0 and 0 that manual mode makes.
        CommitEmptyMap(Doc());
        ChangeMap(Doc(), [](TMapState& Map) {
            Map.Counters.PlanetCount = 50;
            Map.Counters.RaceCount = 5;
        });
        Retype(Dialog->SizeEdit, "500");
        Generate();
        QVERIFY(Dialog->OKButton->isEnabled());
        QCOMPARE(Focused(), QString("OKButton"));
        QCOMPARE(Generated().PlanetCount(), 0u);
        QCOMPARE(Generated().RaceCount(), 0u);
        QCOMPARE(Generated().GalaxySize(), 500.0);
        QCOMPARE(Doc().PlanetCount(), 50u); // the open map until OK
        QCOMPARE(Doc().RaceCount(), 5u);
        QCOMPARE(Settings().GalaxyConfig().TemplateName, Before);
        QTest::mouseClick(Dialog->AutomaticButton, Qt::LeftButton);
        QVERIFY(Dialog->RacesCountEdit->isEnabled());
        QVERIFY(Dialog->PlanetsCountLabel->isEnabled());
    }

    void EditingMakesTheGenerationStaleButChoosingATemplateDoesNot() {
        Open(FixedTemplates);
        // Each field is tried alone, with a fresh generation before it, since one edit is enough
        // to turn OK off.
        for (QLineEdit* Edit :
             {Dialog->SizeEdit, Dialog->RacesCountEdit, Dialog->PlanetsCountEdit}) {
            Fill("1000", "2", "4");
            Generate();
            QVERIFY(Dialog->OKButton->isEnabled());
            SelectTemplate("Need0");
            QVERIFY(Dialog->OKButton->isEnabled());
            QTest::keyClick(Edit, Qt::Key_1);
            QVERIFY2(!Dialog->OKButton->isEnabled(), qPrintable(Edit->objectName()));
            // Back to the first template, so that choosing Need0 in the next pass is a real change
            // again.
            SelectTemplate("Need2");
        }
    }

    void OneOrNoTemplateDisablesTheList_data() {
        QTest::addColumn<QString>("Templates");
        // Fixed.dll's uninhabited planets are of type 2.
        QTest::newRow("one") << "[Need0]\r\nGenerator=Fixed.dll\r\nItem0=X,1,1,1,Only\r\n"
                                "Item1=Y,1,1,0,Second\r\nItem2=Z,1,1,1,Third\r\n";
        QTest::newRow("none") << "";
    }
    void OneOrNoTemplateDisablesTheList() {
        QFETCH(QString, Templates);
        // Kept in a variable because Open receives a bare pointer, which must stay valid during
        // the call.
        const QByteArray Text = Templates.toLatin1();
        Open(Text.constData());
        QVERIFY(!Dialog->ConfigsList->isEnabled());
        QVERIFY(!Dialog->TemplateLabel->isEnabled());
        // A disabled list can't take the focus, so it starts on the mode buttons.
        QCOMPARE(Dialog->focusWidget(), Dialog->AutomaticButton);
        Fill("1000", "2", "3"); // Fixed.dll asks no start planets for "" either
        Generate();
        QVERIFY(Dialog->OKButton->isEnabled());
        QCOMPARE(Generated().PlanetCount(), 3u);
    }

    void AFailedGenerationLeavesTheDialogUsable() {
        Open(FixedTemplates);
        // The map counts as unmodified, so a failed run that merely marks it as changed is noticed
        // too.
        CommitEmptyMap(Doc()); // a saved map is open
        const TStoreCopy Before(Doc());
        SelectTemplate("Fail");
        Fill("1000", "2", "4");
        Generate();
        QVERIFY(!Dialog->OKButton->isEnabled());
        QVERIFY(Dialog->GenerateButton->isEnabled());
        QCOMPARE(Dialog->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(!Doc().Modified());
        QCOMPARE(Before.FirstDifference(Doc()), std::string());
        // A plug-in that reports failure opens no message box, unlike one that throws (see
        // AThrowingGenerationRestoresButtonAndCursor).
        QVERIFY(Dialogs->Messages.empty());
        // A failure after a success takes back the OK of the earlier generation.
        SelectTemplate("Need2");
        // The fields still hold the values typed above, so only the template differs between the
        // failing and the working run.
        Generate();
        QVERIFY(Dialog->OKButton->isEnabled());
        SelectTemplate("Fail");
        Generate();
        QVERIFY(!Dialog->OKButton->isEnabled());
        QVERIFY(!Doc().Modified());
        QCOMPARE(Before.FirstDifference(Doc()), std::string());
    }

    void AThrowingGenerationRestoresButtonAndCursor() {
        Open(FixedTemplates);
        bool BusyDuringCall = false;
        // Takes the place of the call that runs the generator. It refers to a local of this test,
        // so it must not be called after the test ends.
        Dialog->GenerateCall = [&](TMapDocument&, double, uint32_t, uint32_t,
                                   const std::string&) -> bool {
            // Button and cursor can be observed only from inside the call: both are restored by
            // the time Generate returns.
            BusyDuringCall =
                !Dialog->GenerateButton->isEnabled() && Dialog->cursor().shape() == Qt::WaitCursor;
            throw std::runtime_error("Generator fault");
        };
        Fill("1000", "2", "4");
        Generate();
        QVERIFY(BusyDuringCall);
        QVERIFY(Dialog->GenerateButton->isEnabled());
        QCOMPARE(Dialog->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(!Dialog->OKButton->isEnabled());
        QCOMPARE(Dialogs->Messages.size(), size_t(1));
        QCOMPARE(Dialogs->Messages[0].Text, QString("Generator fault"));
    }

    void WithoutPluginGenerateIsRefusedSafely() {
        Open(FixedTemplates);
        Host().Unload();
        // These values are accepted elsewhere with this template, so the refusal can come only
        // from the missing plug-in.
        Fill("1000", "2", "4");
        Generate();
        QCOMPARE(Focused(), QString("PlanetsCountEdit"));
        QVERIFY(!Dialog->OKButton->isEnabled());
        QCOMPARE(Doc().PlanetCount(), 0u);
    }

    void OkGivesTheNewGameItsDefaults() {
        Open(FixedTemplates, "[GameParams]\r\nDefault=+KUC\r\n[Production]\r\nDefaultHW=Drive\r\n"
                             "DefaultDW=Weapons\r\nDefaultOther=Capital\r\n");
        Fill("1000", "2", "4");
        Generate();
        QTest::mouseClick(Dialog->OKButton, Qt::LeftButton);
        QCOMPARE(Dialog->result(), int(QDialog::Accepted));
        const TGameTexts& Texts = Doc().Texts();
        QCOMPARE(Texts.GameName, std::string("game"));
        QCOMPARE(Texts.GameFeatures, std::string("+KUC"));
        QCOMPARE(Texts.HomeProduction, std::string("Drive"));
        QCOMPARE(Texts.DaughterProduction, std::string("Weapons"));
        QCOMPARE(Texts.OtherProduction, std::string("Capital"));
        // The planet editor offers the new game's planet types.
        TEditPlanetForm* Editor = MainForm->PlanetEditor;
        // Start values the editor can't produce, so the checks below fail if it never opened.
        int Types = 0, Current = -1;
        QString Second;
        // Set up before OnChange, which returns only after the editor has closed. The callback
        // just stores what it sees and closes the editor; the checks follow outside, because a
        // failed one in here would return before reject and leave the editor open.
        WhenShown(Editor, [&] {
            Types = Editor->EditType->count();
            Second = Editor->EditType->itemText(1);
            Current = Editor->EditType->currentIndex();
            Editor->reject();
        });
        // Planet 0 must be the only one selected, so that the editor shows that planet's type.
        Doc().ClearSelection();
        Doc().SetSelected(0, true); // a home world
        MainForm->EditActions->OnChange();
        QCOMPARE(Types, 3);
        QCOMPARE(Second, QString("Uninhabited"));
        QCOMPARE(Current, 0);
    }

    void ReopeningKeepsTheTextsButNotTheOk() {
        Open(FixedTemplates);
        Fill("1000", "2", "4");
        Generate();
        // Hidden directly, without Cancel or OK. The texts survive, but the map generated before
        // no longer counts.
        Dialog->hide();
        Dialog->show();
        QCOMPARE(Dialog->SizeEdit->text(), QString("1000"));
        QCOMPARE(Dialog->PlanetsCountEdit->text(), QString("4"));
        QVERIFY(!Dialog->OKButton->isEnabled());
    }

    void FocusMovesSelectTheTextButClicksDoNot() {
        Open(FixedTemplates);
        Fill("12", "3", "40");
        Dialog->SizeEdit->setFocus(); // from the program
        QCOMPARE(Dialog->SizeEdit->selectedText(), QString("12"));
        QTest::keyClick(Dialog->SizeEdit, Qt::Key_Tab); // from the keyboard
        QCOMPARE(Focused(), QString("RacesCountEdit"));
        QCOMPARE(Dialog->RacesCountEdit->selectedText(), QString("3"));
        QTest::mouseClick(Dialog->PlanetsCountEdit, Qt::LeftButton); // a click places the caret
        QCOMPARE(Focused(), QString("PlanetsCountEdit"));
        QVERIFY(!Dialog->PlanetsCountEdit->hasSelectedText());
        Dialog->ConfigsList->setFocus(); // the template list's text too
        // The list is editable, so it has a line edit whose text can be selected like that of the
        // other fields.
        QCOMPARE(Dialog->ConfigsList->lineEdit()->selectedText(),
                 Dialog->ConfigsList->currentText());
    }

    void DialogsOpenCentredOnTheScreen() {
        Open(FixedTemplates);
        Dialog->hide();
        // The main window off in a corner: the dialogs still open in the screen's middle.
        MainForm->setGeometry(0, 0, 200, 150);
        // The available area leaves out panels and task bars, so its middle can differ from that
        // of the whole screen.
        const QPoint Middle = Dialog->screen()->availableGeometry().center();
        Dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(Dialog));
        QCOMPARE(Dialog->frameGeometry().center(), Middle);
        const TProgressSinkFor Sink(MainForm->ProgressForm);
        ProgressCallback(ORV_PROGRESS_SHOW, 0, nullptr);
        QCOMPARE(MainForm->ProgressForm->frameGeometry().center(), Middle);
        ProgressCallback(ORV_PROGRESS_CLOSE, 0, nullptr);
    }

    void ProgressWindowFollowsThePlugin() {
        Open(FixedTemplates);
        TProgressGeneratorForm* Progress = MainForm->ProgressForm;
        const TProgressSinkFor Sink(Progress);
        QCOMPARE(Progress->windowTitle(), QString("Progress"));
        // No frame from the window manager, which would draw buttons on it: its own caption.
        QVERIFY(Progress->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(Progress->Caption->text(), QString("Progress"));
        // Equal minimum and maximum sizes keep the window from being resized.
        QCOMPARE(Progress->minimumSize(), Progress->maximumSize());
        ProgressCallback(ORV_PROGRESS_LINE1, 0, "First");
        QVERIFY(!Progress->isVisible()); // texts change without code 0
        QCOMPARE(Progress->Line1Label->text(), QString("First"));
        ProgressCallback(ORV_PROGRESS_SHOW, 0, nullptr);
        QVERIFY(Progress->isVisible());
        // Plug-ins pass single-byte text: 0xE9 is é in Latin-1, but alone it would not be valid
        // UTF-8.
        ProgressCallback(ORV_PROGRESS_LINE2, 0, "Caf\xe9");
        QCOMPARE(Progress->Line2Label->text(), QString::fromUtf8("Caf\u00e9"));
        ProgressCallback(ORV_PROGRESS_MAXIMUM, 50, nullptr);
        // QProgressBar ignores a value outside its range, so 80 has to be cut to 50 first, or the
        // bar would stay where it was.
        ProgressCallback(ORV_PROGRESS_POSITION, 80, nullptr);
        QCOMPARE(Progress->ProgressBar->value(), 50); // above the maximum: a full bar
        // Unknown codes, one just past the known ones and the largest possible value (-1 as
        // unsigned), are ignored: the bar stays at 50 and doesn't go to 10.
        ProgressCallback(6, 10, nullptr);
        ProgressCallback(static_cast<uint32_t>(-1), 10, nullptr);
        QCOMPARE(Progress->ProgressBar->value(), 50);
        ProgressCallback(ORV_PROGRESS_CLOSE, 0, nullptr);
        QVERIFY(!Progress->isVisible());
        QCOMPARE(Progress->ProgressBar->maximum(), 50); // kept for the next generation
    }

    // Shown during a modal generation dialog, the progress window belongs to it (the window
    // manager keeps it above) and is on screen and painted when the show request returns.
    void ProgressWindowStaysOverTheModalDialog() {
        Open(FixedTemplates);
        // A change of modality takes effect only when the window is next shown, hence the hide
        // before and the show after.
        Dialog->hide();
        Dialog->setWindowModality(Qt::ApplicationModal);
        Dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(Dialog));
        const TProgressSinkFor Sink(MainForm->ProgressForm);
        ProgressCallback(ORV_PROGRESS_LINE1, 0, "Working");
        ProgressCallback(ORV_PROGRESS_SHOW, 0, nullptr);
        TProgressGeneratorForm* Progress = MainForm->ProgressForm;
        QVERIFY(Progress->windowHandle());
        QCOMPARE(Progress->windowHandle()->transientParent(), Dialog->windowHandle());
        // Checked without waiting, on purpose. A generation holds up the event loop, so a window
        // not on screen when the request returns might not appear until the work is over.
        QVERIFY(Progress->windowHandle()->isExposed());
        QCOMPARE(Progress->parentWidget(), MainForm); // still owned where it was created
        ProgressCallback(ORV_PROGRESS_CLOSE, 0, nullptr);
        Dialog->hide();
        // Modality is put back while the dialog is hidden, so the dialog is left as the program
        // made it.
        Dialog->setWindowModality(Qt::NonModal);
    }
};

QTEST_MAIN(GenerateDialogTest)
#include "GenerateDialogTest.moc"
