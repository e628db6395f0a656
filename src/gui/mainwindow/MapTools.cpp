/*
 * Offers the three pointer tools in a menu and on a tool bar, and shows in a hint and the cursor
 * what a left press on the map would do now. Choosing a tool and pressing a modifier key both end
 * in ShowGesture, which combines the canvas's tool with the modifiers last seen, kept in Held. The
 * event filter only watches: it returns false throughout, so the events go on to their receivers.
 */
#include "gui/mainwindow/MapTools.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>

#include "gui/mainwindow/MapCanvas.h"

namespace {

TShiftState KeysOf(Qt::KeyboardModifiers Modifiers) {
    return {Modifiers.testFlag(Qt::ShiftModifier), Modifiers.testFlag(Qt::ControlModifier),
            Modifiers.testFlag(Qt::AltModifier)};
}

Qt::CursorShape CursorOf(TLeftGesture Gesture) {
    // The gestures without a cursor of their own keep the arrow. There is no default case, so a
    // compiler can warn when a new gesture is left out.
    switch (Gesture) {
    case TLeftGesture::Measure:
        return Qt::CrossCursor;
    case TLeftGesture::Move:
        return Qt::SizeAllCursor;
    case TLeftGesture::Insert:
        return Qt::PointingHandCursor;
    case TLeftGesture::Toggle:
    case TLeftGesture::Band:
    case TLeftGesture::BandAdd:
    case TLeftGesture::None:
        break;
    }
    return Qt::ArrowCursor;
}

} // namespace

TMapTools::TMapTools(QMainWindow& AWindow, TMapCanvas& ACanvas, QMenu& Menu)
    : QObject(&AWindow), Window(AWindow), Canvas(ACanvas) {
    Group = new QActionGroup(this);
    Group->setExclusive(true);
    auto Tool = [this](const char* Name, const QString& Caption, const QString& Hint,
                       const char* Key, TPointerTool Value) {
        auto* Action = new QAction(Caption, &Window);
        Action->setObjectName(Name);
        Action->setProperty("Category", QString("Tools"));
        Action->setProperty("Hint", Hint);
        Action->setToolTip(Hint + " (" + Key + ")");
        Action->setStatusTip(Hint);
        Action->setShortcut(QKeySequence(Key));
        Action->setCheckable(true);
        Group->addAction(Action);
        // Added to the window as well, so the shortcut keeps working while the tool bar is hidden.
        Window.addAction(Action);
        connect(Action, &QAction::triggered, this, [this, Value] { Choose(Value); });
        return Action;
    };
    SelectToolAction =
        Tool("SelectToolAction", "&Select/Move",
             "Click to select a planet, drag to move the selection", "S", TPointerTool::Select);
    MeasureToolAction =
        Tool("MeasureToolAction", "&Measure distance",
             "Drag from a planet to measure the distance to others", "M", TPointerTool::Measure);
    InsertToolAction = Tool("InsertToolAction", "&Insert planets",
                            "Click to insert a planet at the pointer", "I", TPointerTool::Insert);

    Menu.addSeparator();
    QMenu* ToolsMenu = Menu.addMenu("&Tools");
    ToolsMenu->setObjectName("ToolsMenu");
    // Menu and tool bar hold the same action objects, so the check mark agrees in both.
    ToolsMenu->addActions(Group->actions());

    ToolBar = new QToolBar("Tools", &Window);
    ToolBar->setObjectName("ToolsToolBar");
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolBar->addActions(Group->actions());
    Window.addToolBar(Qt::TopToolBarArea, ToolBar);
    QAction* Toggle = ToolBar->toggleViewAction();
    Toggle->setObjectName("ToolBarAction");
    Toggle->setText("Tool &bar");
    Menu.addAction(Toggle);

    // On the tool bar beside the tools: the status bar's panels have no room to spare.
    HintPanel = new QLabel(ToolBar);
    HintPanel->setObjectName("GesturePanel");
    HintPanel->setToolTip("What a press and drag on the map does now");
    HintPanel->setContentsMargins(8, 0, 8, 0);
    ToolBar->addSeparator();
    ToolBar->addWidget(HintPanel);

    // A move over the canvas passes the filter twice, through the canvas and through the
    // application; ShowGesture does nothing new the second time.
    Canvas.installEventFilter(this);
    qApp->installEventFilter(this); // the modifier keys, wherever the focus is
    // Comes last because it needs the actions and HintPanel, and it starts from the tool the
    // canvas already has.
    Choose(Canvas.Tool());
}

void TMapTools::Choose(TPointerTool Tool) {
    Canvas.SetTool(Tool);
    QAction* Action = Tool == TPointerTool::Select   ? SelectToolAction
                      : Tool == TPointerTool::Insert ? InsertToolAction
                                                     : MeasureToolAction;
    // setChecked() does not emit triggered, so this does not call Choose again; the exclusive
    // group unchecks the other tools.
    Action->setChecked(true);
    ShowGesture(Held);
}

void TMapTools::ShowGesture(TShiftState Keys) {
    Held = Keys;
    const TLeftGesture Gesture = LeftGestureFor(Canvas.Tool(), Keys);
    const QString Hint = QString::fromStdString(GestureHint(Gesture));
    // Text and cursor are set only on a change, since this runs at every mouse move.
    if (HintPanel->text() != Hint)
        HintPanel->setText(Hint);
    const Qt::CursorShape Shape = CursorOf(Gesture);
    if (Canvas.cursor().shape() != Shape)
        Canvas.setCursor(Shape);
}

bool TMapTools::eventFilter(QObject* Watched, QEvent* Event) {
    const QEvent::Type Type = Event->type();
    if (Watched == &Canvas && Type == QEvent::MouseMove) {
        // Moves carry the current modifiers and so correct Held when a key was pressed or released
        // while another window had the focus.
        ShowGesture(KeysOf(static_cast<QMouseEvent*>(Event)->modifiers()));
    } else if ((Type == QEvent::KeyPress || Type == QEvent::KeyRelease) &&
               Watched->isWidgetType() && static_cast<QWidget*>(Watched)->window() == &Window) {
        auto* Key = static_cast<QKeyEvent*>(Event);
        // The event's modifiers may or may not count the key itself yet.
        TShiftState Keys = KeysOf(Key->modifiers());
        // The key's own state is set from the event type. If Shift is pressed while Ctrl is held
        // and the event reports only Ctrl, Shift becomes true here and both count; on release it
        // becomes false even if still reported.
        const bool Down = Type == QEvent::KeyPress;
        if (Key->key() == Qt::Key_Shift)
            Keys.Shift = Down;
        else if (Key->key() == Qt::Key_Control)
            Keys.Ctrl = Down;
        else if (Key->key() == Qt::Key_Alt)
            Keys.Alt = Down;
        else
            return false;
        ShowGesture(Keys);
    }
    return false;
}
