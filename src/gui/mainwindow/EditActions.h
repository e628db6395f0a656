#pragma once
// The main window's edit commands on the open document: undo and redo, delete, select all,
// insert and change through the planet editor, renumbering, Find, and the commands of the
// map's context menu and of the problems panel, which act on one planet.
#include <QObject>
#include <QString>
#include <cstdint>

class TFindPlanetForm;
class TMainForm;
class TMapDocument;
class TSettings;

class TEditActions : public QObject {
    Q_OBJECT
public:
    TEditActions(TMapDocument& Doc, TSettings& Settings, TMainForm& Window);

    TFindPlanetForm* FindPlanetForm;

    // Opens the planet editor for a new planet at the world point (X, Y); on a full table
    // it says so in the status bar instead.
    void InsertPlanetAt(double X, double Y);
    // Insert only while the table has room (its status tip then tells why not).
    void UpdateCommands();
    // "The planet table is full: ...".
    static QString FullTableText();
    // Finds the first planet after index After that Query names (number or part of the
    // name), centres the view on it, picks and selects it. False (and a message) if none.
    bool FindAndShowPlanet(const QString& Query, int32_t After);
    // Renumbers the planets 1..count in table order (one step, nothing when all have theirs).
    void Renumber();

public slots:
    void OnUndo();
    void OnRedo();
    void OnDelete();
    void OnSelectAll();
    void OnInsert(); // at the view's centre
    void OnChange(); // the one selected planet
    void OnRenumber();
    void OnFind();
    void OnFindNext();
    // A line of the problems or the fairness panel: centre the view on the planet, pick and
    // select it.
    void OnProblemPlanet(qint64 Record);
    // The context menu's commands, at the point it was opened for.
    void OnInsertHere();
    void OnChangeHere();
    void OnSelectHere();

private:
    // Undo (Back) or Redo of one step of the history.
    void StepHistory(bool Back);

    TMapDocument& Doc;
    TSettings& Settings;
    TMainForm& Window;
    QString LastFindQuery;
    int32_t LastFoundPlanet = -1;
};
