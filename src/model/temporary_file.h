// A temporary file beside the file it is to replace, for writers that are given a file name rather than bytes (a
// workbook library opens the file itself).
#pragma once

#include <string>

// Creates a new empty file in the folder of `path` under a hidden name no other file has (".<name>.~<n>.tmp"),
// with the permissions any newly created file gets; returns its path, empty when the folder does not allow one. The
// caller fills it and puts it in place with MoveFileAtomically, or removes it.
std::string CreateTemporaryFileBeside(const std::string& path);
