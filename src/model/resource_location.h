// Where the program's shipped files (report template, pipe catalogue) are found: beside it, in its share folder,
// or in the sources.
#pragma once

#include <string>

// The first existing regular file of:
//   <programFolder>/<name>                  the program folder (a portable copy, or one the user edited);
//   <programFolder>/../share/morvika/<name> an installed program;
//   <source tree>/resources/<name>          a program run from its build tree (the path is compiled in).
// Empty when none exists.
std::string FindResourceFile(const std::string& programFolder, const std::string& name);
