#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMessageBox::information(nullptr, "Orvandel", "Orvandel " ORVANDEL_VERSION);
    return 0;
}
