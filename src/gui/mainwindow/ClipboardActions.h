#pragma once
// Cut, Copy and Paste of planets through the system clipboard, so planets go between two
// running windows: our own form (ClipboardMimeType) and the planet lines as plain text for
// a text editor. Paste places the planets around the view's centre, or at the point the
// map's context menu was opened for ("Paste here"). The rules are the core's
// (core/editing/PlanetClipboard.h).
#include <QObject>

class QAction;
class QMimeData;
class TMainForm;
class TMapDocument;

class TClipboardActions : public QObject {
    Q_OBJECT
public:
    // Connects the Edit menu's Cut, Copy and Paste of Window and adds "Paste here" to its
    // map's context menu.
    TClipboardActions(TMapDocument& Doc, TMainForm& Window);

    QAction* PasteHereAction; // the context menu's "Paste here"

    // Cut and Copy while a map is present; Paste while there is a map and the clipboard
    // holds planets or text.
    void UpdateActions();
    // Pastes the planets of Data around the world point (X, Y): one step, the pasted
    // planets selected, a message when they do not fit or Data holds none.
    void PasteAt(const QMimeData* Data, double X, double Y);

public slots:
    void OnCut();
    void OnCopy();
    void OnPaste();     // around the view's centre
    void OnPasteHere(); // at the context menu's point

private:
    // Puts the selected planets on the clipboard; false (and a status text) when none is
    // selected.
    bool CopySelection();
    // Menus, map and status after a change of the map.
    void MapChanged();

    TMapDocument& Doc;
    TMainForm& Window;
};
