#include "gui/widgets/DialogHooks.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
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

namespace {

// The file dialog, which opens a file named without an extension (one that exists as it is
// typed) instead of adding the type's extension to its name.
class TFileDialog : public QFileDialog {
public:
    TFileDialog(QWidget* Parent, const QString& Title, const QString& Directory)
        : QFileDialog(Parent, Title, Directory) {
        NameEdit = findChild<QLineEdit*>("fileNameEdit");
        // The dialog enables its Open button by the name with the default extension added:
        // the extension is fitted first, then the dialog looks again.
        const auto Refit = [this] {
            if (FitSuffix() && NameEdit)
                emit NameEdit->textChanged(NameEdit->text());
        };
        if (NameEdit)
            connect(NameEdit, &QLineEdit::textChanged, this, Refit);
        connect(this, &QFileDialog::directoryEntered, this, Refit);
    }

    // The extension the chosen type gives typed names ("" for none).
    void SetTypeSuffix(const QString& Suffix) {
        TypeSuffix = Suffix;
        FitSuffix();
    }

    void accept() override {
        FitSuffix();
        QFileDialog::accept();
    }

private:
    // The type's extension, or none for an existing file the open dialog names; true when
    // it changed.
    bool FitSuffix() {
        const QString Wanted =
            acceptMode() == AcceptOpen && TypedFileExists() ? QString() : TypeSuffix;
        if (defaultSuffix() == Wanted)
            return false;
        setDefaultSuffix(Wanted);
        return true;
    }
    bool TypedFileExists() const {
        const QString Text = NameEdit ? NameEdit->text() : QString();
        // Several names in quotes are not one file.
        return !Text.isEmpty() && !Text.contains('"') && QFileInfo(directory(), Text).isFile();
    }

    QLineEdit* NameEdit;
    QString TypeSuffix;
};

} // namespace

bool StandardFileDialog(QWidget* Parent, TFileDialogRequest& Request) {
    TFileDialog Dialog(Parent, Request.Title, Request.Directory);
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
        Dialog.SetTypeSuffix(Suffix.isEmpty() ? Request.DefaultSuffix : Suffix);
    };
    QObject::connect(&Dialog, &QFileDialog::filterSelected, &Dialog, FollowFilter);
    Dialog.SetTypeSuffix(Request.DefaultSuffix);
    if (Request.FilterIndex >= 1 && Request.FilterIndex <= Request.Filters.size()) {
        Dialog.selectNameFilter(Request.Filters[Request.FilterIndex - 1]);
        FollowFilter(Request.Filters[Request.FilterIndex - 1]);
    }
    // A typed name with the extension of another type chooses that type; the name stays as
    // typed (the dialog would give it the first extension of the type's mask).
    auto* NameEdit = Dialog.findChild<QLineEdit*>("fileNameEdit");
    if (Request.FilterForName && NameEdit)
        QObject::connect(NameEdit, &QLineEdit::textChanged, &Dialog, [&](const QString& Typed) {
            const int Chosen =
                static_cast<int>(Request.Filters.indexOf(Dialog.selectedNameFilter())) + 1;
            const int Wanted = Request.FilterForName(Typed, Chosen);
            if (Wanted < 1 || Wanted == Chosen || Wanted > Request.Filters.size())
                return;
            const int Cursor = NameEdit->cursorPosition();
            Dialog.selectNameFilter(Request.Filters[Wanted - 1]);
            FollowFilter(Request.Filters[Wanted - 1]);
            if (NameEdit->text() != Typed) {
                NameEdit->setText(Typed);
                NameEdit->setCursorPosition(Cursor);
            }
        });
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
