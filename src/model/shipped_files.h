// Where the files shipped with the program lie (blank.rtf, the help pages, the demo scheme): beside the
// executable, or in its installed share folder.
#pragma once

#include <string>

// The folder of the running executable (from /proc/self/exe); empty when it cannot be told.
std::string ExecutableFolder();

// The share folder of an installed program, <prefix>/share/morvika beside <prefix>/bin, when it exists:
// then the program runs installed. Empty otherwise (a portable copy or the build tree).
std::string InstalledDataFolder(const std::string& executableFolder);

// The first existing of:
//   <executableFolder>/<name>         a portable copy, or the build tree, which copies the files there;
//   <installed data folder>/<name>    an installed program.
// `name` may hold sub-folders ("help/index.html"). Empty when none exists.
std::string FindShippedFile(const std::string& name, const std::string& executableFolder);
