#include "gui/widgets/DialogHooks.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>

TMessageBoxFunction ShowMessageBox = StandardMessageBox;
TMessageRequestFunction ShowMessageRequest = StandardMessageRequest;
TFileDialogFunction RunFileDialog = StandardFileDialog;
TColorDialogFunction RunColorDialog = StandardColorDialog;

QMessageBox::StandardButton StandardMessageBox(QWidget* Parent, QMessageBox::Icon Icon,
                                               const QString& Caption, const QString& Text,
                                               QMessageBox::StandardButtons Buttons) {
    QMessageBox Box(Icon, Caption, Text, Buttons, Parent);
    return static_cast<QMessageBox::StandardButton>(Box.exec());
}

QMessageBox::StandardButton StandardMessageRequest(QWidget* Parent,
                                                   const TMessageRequest& Request) {
    QMessageBox Box(Request.Icon, Request.Caption, Request.Text, Request.Buttons, Parent);
    if (!Request.Detail.isEmpty())
        Box.setDetailedText(Request.Detail);
    if (Request.DefaultButton != QMessageBox::NoButton)
        Box.setDefaultButton(Request.DefaultButton);
    for (const auto& [Button, Text] : Request.ButtonTexts)
        if (QAbstractButton* Shown = Box.button(Button))
            Shown->setText(Text);
    return static_cast<QMessageBox::StandardButton>(Box.exec());
}

bool StandardFileDialog(QWidget* Parent, TFileDialogRequest& Request) {
    QFileDialog Dialog(Parent, Request.Title, Request.Directory);
    Dialog.setAcceptMode(Request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    Dialog.setFileMode(Request.Save       ? QFileDialog::AnyFile
                       : Request.Multiple ? QFileDialog::ExistingFiles
                                          : QFileDialog::ExistingFile);
    if (!Request.Filters.isEmpty())
        Dialog.setNameFilters(Request.Filters);
    // A name typed without extension gets the one of the file type chosen at that moment.
    const auto FollowFilter = [&Dialog, &Request](const QString& Filter) {
        const qsizetype Index = Request.Filters.indexOf(Filter);
        const QString Suffix =
            Index >= 0 && Index < Request.Suffixes.size() ? Request.Suffixes[Index] : QString();
        Dialog.setDefaultSuffix(Suffix.isEmpty() ? Request.DefaultSuffix : Suffix);
    };
    QObject::connect(&Dialog, &QFileDialog::filterSelected, &Dialog, FollowFilter);
    Dialog.setDefaultSuffix(Request.DefaultSuffix);
    if (Request.FilterIndex >= 1 && Request.FilterIndex <= Request.Filters.size()) {
        Dialog.selectNameFilter(Request.Filters[Request.FilterIndex - 1]);
        FollowFilter(Request.Filters[Request.FilterIndex - 1]);
    }
    if (!Request.FileName.isEmpty())
        Dialog.selectFile(Request.FileName);
    // Wide enough for the name, size, type and date columns of the file list.
    QSize Size(920, 540);
    if (const QScreen* Screen = Parent ? Parent->screen() : QGuiApplication::primaryScreen())
        Size = Size.boundedTo(Screen->availableGeometry().size());
    Dialog.resize(Size);
    Dialog.setViewMode(QFileDialog::Detail);
    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
        return false;
    Request.FileNames = Dialog.selectedFiles();
    Request.FileName = Request.FileNames.first();
    const int Index = static_cast<int>(Request.Filters.indexOf(Dialog.selectedNameFilter()));
    Request.FilterIndex = Index >= 0 ? Index + 1 : 1;
    return true;
}

bool StandardColorDialog(QWidget* Parent, QColor& Colour) {
    const QColor Chosen = QColorDialog::getColor(Colour, Parent);
    if (!Chosen.isValid())
        return false;
    Colour = Chosen;
    return true;
}

void RestoreStandardDialogs() {
    ShowMessageBox = StandardMessageBox;
    ShowMessageRequest = StandardMessageRequest;
    RunFileDialog = StandardFileDialog;
    RunColorDialog = StandardColorDialog;
}
