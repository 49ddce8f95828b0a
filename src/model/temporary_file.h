// Temporary files beside the file they are to replace: made under a hidden name that says which process made them,
// so that those a killed writer left behind are known and removed.
#pragma once

#include <string>

// Opens a new empty file for writing in the folder of `path` under a hidden name no other file has
// (".<name>.~<process>-<n>.tmp"), with the permissions any newly created file gets; returns its descriptor and sets
// `temporaryPath`, or -1 (errno set) when the folder does not allow one. For a device or a named pipe, which is
// written into rather than replaced, the file is made in the system's temporary folder instead.
int OpenTemporaryFileBeside(const std::string& path, std::string& temporaryPath);

// The same, closed, for writers that are given a file name rather than bytes (a workbook library opens the file
// itself); returns its path, empty when the folder does not allow one. The caller fills it and puts it in place with
// MoveFileAtomically, or removes it.
std::string CreateTemporaryFileBeside(const std::string& path);

// Removes the temporary files of `path` (".<name>.~<process>-<n>.tmp", and "<name>.~<process>-<n>.tmp" of earlier
// versions) whose process no longer runs: what a save killed midway left. Those of running processes stay.
void RemoveLeftoverTemporaries(const std::string& path);
// The same for the temporary files of every file in `folder`.
void RemoveLeftoverTemporariesIn(const std::string& folder);
