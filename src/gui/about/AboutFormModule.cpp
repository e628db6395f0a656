/*
 * Builds the About box as a centred column of enlarged program name, version and OK button, whose
 * click closes the dialog as accepted.
 */
#include "gui/about/AboutFormModule.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAboutForm::TAboutForm(QWidget* Parent) : QDialog(Parent) {
    setObjectName("AboutForm");
    setWindowTitle("About");
    ProductName = new QLabel("Orvandel", this);
    ProductName->setObjectName("ProductName");
    QFont Big = ProductName->font();
    Big.setPointSizeF(Big.pointSizeF() * 1.6);
    Big.setBold(true);
    ProductName->setFont(Big);
    Version = new QLabel(QStringLiteral("Version " ORVANDEL_VERSION), this);
    Version->setObjectName("Version");
    OKButton = new QPushButton("OK", this);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    // QDialog::accept hides the dialog and ends a running exec with Accepted; the form needs no
    // slot of its own.
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch();
    Buttons->addWidget(OKButton);
    Buttons->addStretch();
    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(ProductName, 0, Qt::AlignHCenter);
    Layout->addWidget(Version, 0, Qt::AlignHCenter);
    Layout->addLayout(Buttons);
    // The dialog keeps its layout's size hint and cannot be resized, so the strut added next is
    // what sets its least width.
    Layout->setSizeConstraint(QLayout::SetFixedSize);
    // Wide enough that the window's frame shows its title whole.
    Layout->addStrut(fontMetrics().horizontalAdvance(windowTitle()) + 200);
}
