#pragma once
// Edits select their whole text when the focus moves to them from the keyboard or from the
// program (a dialog pointing at a refused value), so the value can be typed over at once.
// A click still places the caret where it was clicked.
class QObject;
class QFocusEvent;

// Installs the selecting on the whole application; a second call does nothing.
void InstallEditAutoSelect();

// What the installed filter does with one focus event of Target.
void SelectTextOnFocus(QObject* Target, const QFocusEvent& Event);
