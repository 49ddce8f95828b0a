// The program's icon (a pipe with piezometer tubes and the head line) for its windows.
#pragma once

#include <QIcon>

// Every size of the icon compiled into the program, the same pictures the installed icon theme holds.
QIcon ProgramIcon();
