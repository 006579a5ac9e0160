// The program: Qt application, the single instances in their order, the message loop.
#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("ZorvECF");
    return 0;
}
