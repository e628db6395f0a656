/*
 * Routes message boxes, file dialogs and the colour dialog through four replaceable function
 * variables, which start out with the Qt versions defined here. Code that calls the variables gets
 * whatever function is assigned at that moment. RestoreStandardDialogs puts the Qt versions back.
 */
#include "mainwindow/DialogHooks.h"

#include <QColorDialog>
#include <QFileDialog>

TMessageBoxFunction ShowMessageBox = StandardMessageBox;
TMessageRequestFunction ShowMessageRequest = StandardMessageRequest;
TFileDialogFunction RunFileDialog = StandardFileDialog;
TColorDialogFunction RunColorDialog = StandardColorDialog;

QMessageBox::StandardButton StandardMessageBox(QWidget* Parent, QMessageBox::Icon Icon,
                                               const QString& Caption, const QString& Text,
                                               QMessageBox::StandardButtons Buttons) {
    QMessageBox Box(Icon, Caption, Text, Buttons, Parent);
    // For a box with standard buttons exec() returns the value of the chosen button, which is what
    // makes the cast valid.
    return static_cast<QMessageBox::StandardButton>(Box.exec());
}

QMessageBox::StandardButton StandardMessageRequest(QWidget* Parent,
                                                   const TMessageRequest& Request) {
    QMessageBox Box(Request.Icon, Request.Caption, Request.Text, Request.Buttons, Parent);
    if (!Request.Detail.isEmpty())
        Box.setDetailedText(Request.Detail);
    // Without a named default button the choice is left to Qt.
    if (Request.DefaultButton != QMessageBox::NoButton)
        Box.setDefaultButton(Request.DefaultButton);
    return static_cast<QMessageBox::StandardButton>(Box.exec());
}

bool StandardFileDialog(QWidget* Parent, TFileDialogRequest& Request) {
    QFileDialog Dialog(Parent, Request.Title, Request.Directory);
    Dialog.setAcceptMode(Request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile accepts a name that does not exist yet, which saving needs; the other two modes
    // accept existing files only.
    Dialog.setFileMode(Request.Save       ? QFileDialog::AnyFile
                       : Request.Multiple ? QFileDialog::ExistingFiles
                                          : QFileDialog::ExistingFile);
    if (!Request.Filters.isEmpty())
        Dialog.setNameFilters(Request.Filters);
    // FilterIndex counts from 1, so 2 selects Filters[1]. A value out of range leaves the dialog's
    // own first choice.
    if (Request.FilterIndex >= 1 && Request.FilterIndex <= Request.Filters.size())
        Dialog.selectNameFilter(Request.Filters[Request.FilterIndex - 1]);
    Dialog.setDefaultSuffix(Request.DefaultSuffix);
    if (!Request.FileName.isEmpty())
        Dialog.selectFile(Request.FileName);
    // On a cancel Request keeps the values it came with.
    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
        return false;
    Request.FileNames = Dialog.selectedFiles();
    Request.FileName = Request.FileNames.first();
    const int Index = static_cast<int>(Request.Filters.indexOf(Dialog.selectedNameFilter()));
    // Turned back to counting from 1; a filter that is not in the list gives 1.
    Request.FilterIndex = Index >= 0 ? Index + 1 : 1;
    return true;
}

bool StandardColorDialog(QWidget* Parent, QColor& Colour) {
    const QColor Chosen = QColorDialog::getColor(Colour, Parent);
    // A cancelled dialog returns an invalid colour, and Colour is then left unchanged.
    if (!Chosen.isValid())
        return false;
    Colour = Chosen;
    return true;
}

// Repeats the initial values at the top, so a new hook needs a line in both places.
void RestoreStandardDialogs() {
    ShowMessageBox = StandardMessageBox;
    ShowMessageRequest = StandardMessageRequest;
    RunFileDialog = StandardFileDialog;
    RunColorDialog = StandardColorDialog;
}
