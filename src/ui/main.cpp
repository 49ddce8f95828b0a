// Entry point of the desktop program morvika; an optional argument names a scheme file to open.
#include <QApplication>

#include "common/program_icon.h"
#include "main/startup.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Morvika");
    QApplication::setOrganizationName("Morvika");
    QApplication::setDesktopFileName("morvika");  // the menu entry morvika.desktop, for the desktop's icon
    QApplication::setWindowIcon(ProgramIcon());
    Startup startup;
    if (!startup.start(QApplication::arguments())) return startup.exitCode();
    return QApplication::exec();
}
