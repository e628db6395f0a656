#pragma once
// Placing windows: the main window and the dialogs open centred on the screen, not over the
// window they belong to.
#include <QDialog>

class QPoint;
class QRect;
class QSize;
class QWidget;

// Moves Window so that its frame is centred on its screen's available area.
void CentreOnScreen(QWidget* Window);

// A dialog that opens centred on the screen and runs its FormActivate each time it is shown.
class TCentredDialog : public QDialog {
public:
    using QDialog::QDialog;
    virtual void FormActivate() = 0;
    void setVisible(bool Visible) override;

protected:
    void showEvent(QShowEvent* Event) override;
};

// The client size that gives a window the outer size Outer with a frame of Frame (outer
// minus client size), kept inside Available so that nothing runs off a small screen.
QSize ClientSizeFor(const QSize& Outer, const QSize& Frame, const QRect& Available);

// Resizes Window to the outer size Outer, its frame included as far as the window system
// has told it, within its screen's available area, and centres it there.
void PlaceWithOuterSize(QWidget* Window, const QSize& Outer);

// The outer size a main window starts with on a screen whose available area is Available:
// two thirds of it, but at least 1000 x 700 where that fits, and never more than the area.
QSize StartingOuterSize(const QRect& Available);

// The frame (outer minus client size) of Window. Before the window system has put its frame
// around a new window the frame reads as nothing; then the frame of the window it belongs to,
// or of another top-level window, stands in for it.
QSize WindowFrame(const QWidget* Window);

// Where a window of client size Client and frame Frame goes so that it stays inside
// Available: its client size shrunk as far as Minimum allows; centred when it had to shrink
// or ran past an edge, otherwise left at Position (the outer top left). The outer rectangle.
QRect FittedOuterRect(const QPoint& Position, const QSize& Client, const QSize& Frame,
                      const QSize& Minimum, const QRect& Available);

// Shrinks Window, frame included, to its screen's available area as far as its minimum size
// allows, and centres it when it had to shrink or ran past an edge. True when it moved or
// shrank.
bool FitOnScreen(QWidget* Window);

// Fits every dialog on its screen as it opens (an application-wide event filter): a dialog
// laid out for a large font or scale never runs past the screen with its buttons.
void InstallScreenFit();
