#pragma once
// The standard dialogs the windows open (message boxes, file dialogs, the colour dialog)
// go through these replaceable functions, so tests can answer them without a modal loop.
#include <QColor>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

struct TFileDialogRequest {
    bool Save = false;
    QString Title;
    QStringList Filters;  // "description (mask)", in entry order
    QStringList Suffixes; // the extension each filter gives typed names ("" for none)
    QString DefaultSuffix;
    QString Directory;
    QString FileName;      // preset, and the chosen file afterwards
    int FilterIndex = 1;   // 1-based, in and out
    bool Multiple = false; // open several files at once: FileNames holds them afterwards
    QStringList FileNames;
    // The filter (1-based) a name typed into the dialog asks for while filter FilterIndex is
    // chosen; 0 keeps the chosen one. Unset: the filter does not follow the typed name.
    std::function<int(const QString& Typed, int FilterIndex)> FilterForName;
};

// A message box with more than a text: a detail text (what is wrong and what to do, shown
// on request) and the button Enter presses.
struct TMessageRequest {
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QString Caption;
    QString Text;
    QString Detail;
    QMessageBox::StandardButtons Buttons = QMessageBox::Ok;
    QMessageBox::StandardButton DefaultButton = QMessageBox::NoButton;
    // Captions in place of the standard ones, e.g. Yes as "Renumber planets"; the answer is
    // still the standard button.
    std::vector<std::pair<QMessageBox::StandardButton, QString>> ButtonTexts = {};
};

using TMessageBoxFunction = std::function<QMessageBox::StandardButton(
    QWidget* Parent, QMessageBox::Icon Icon, const QString& Caption, const QString& Text,
    QMessageBox::StandardButtons Buttons)>;
using TMessageRequestFunction =
    std::function<QMessageBox::StandardButton(QWidget* Parent, const TMessageRequest& Request)>;
// True when the user confirmed a file.
using TFileDialogFunction = std::function<bool(QWidget* Parent, TFileDialogRequest& Request)>;
// True when the user chose a colour (Colour then holds it).
using TColorDialogFunction = std::function<bool(QWidget* Parent, QColor& Colour)>;

extern TMessageBoxFunction ShowMessageBox;
extern TMessageRequestFunction ShowMessageRequest;
extern TFileDialogFunction RunFileDialog;
extern TColorDialogFunction RunColorDialog;

// The real dialogs; the hooks start out as these.
QMessageBox::StandardButton StandardMessageBox(QWidget* Parent, QMessageBox::Icon Icon,
                                               const QString& Caption, const QString& Text,
                                               QMessageBox::StandardButtons Buttons);
QMessageBox::StandardButton StandardMessageRequest(QWidget* Parent, const TMessageRequest& Request);
bool StandardFileDialog(QWidget* Parent, TFileDialogRequest& Request);
bool StandardColorDialog(QWidget* Parent, QColor& Colour);
void RestoreStandardDialogs();
