// Where the report template blank.rtf is found: beside the program, in its share folder, or in the sources.
#pragma once

#include <string>

// The template's file name, as the program folder holds it.
inline constexpr const char* kReportTemplateName = "blank.rtf";

// The first existing of:
//   <programFolder>/blank.rtf                 the program folder (a portable copy, or one the user edited);
//   <programFolder>/../share/morvika/blank.rtf an installed program;
//   <source tree>/resources/blank.rtf          a program run from its build tree (the path is compiled in).
// Empty when none exists.
std::string FindReportTemplate(const std::string& programFolder);

// The folder of the running executable (from /proc/self/exe); empty when it cannot be told.
std::string ExecutableFolder();
