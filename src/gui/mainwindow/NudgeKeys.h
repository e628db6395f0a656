#pragma once
// The arrow keys while the map has the keyboard focus: they move the selected planets by one
// pixel of the view (Shift: ten), a burst of presses being one step of the history
// (core/editing/PlanetNudge.h). Ctrl+arrow, and an arrow while nothing is selected, pan the
// view as the main window's arrow keys do.
#include <QElapsedTimer>
#include <QObject>

#include "core/editing/PlanetNudge.h"

class TMainForm;
class TMapDocument;

class TNudgeKeys : public QObject {
    Q_OBJECT
public:
    // Watches the key presses of Window's map canvas, which takes the focus on a click.
    TNudgeKeys(TMapDocument& Doc, TMainForm& Window);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TMapDocument& Doc;
    TMainForm& Window;
    TPlanetNudge Nudge;
    QElapsedTimer Clock;
};
