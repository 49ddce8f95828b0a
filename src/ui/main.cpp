// Entry point of the desktop program morvika; an optional argument names a scheme file to open.
#include <QApplication>

#include "main/startup.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Morvika");
    QApplication::setOrganizationName("Morvika");
    Startup startup;
    if (!startup.start(QApplication::arguments())) return startup.exitCode();
    return QApplication::exec();
}
