// Whole-file input and output: reading a file at once, replacing one so that a failure leaves the old file intact.
#pragma once

#include <string>

// Writes `bytes` to a new temporary file in the folder of `path`, flushes it to disk and renames it over
// `path`. A symbolic link is followed: its target is replaced. On any failure the temporary file is removed,
// the old file at `path` stays byte-for-byte intact and the result is false.
bool WriteFileAtomically(const std::string& path, const std::string& bytes);

// Reads the regular file at `path` whole into `bytes`; false when it is missing, not a regular file or unreadable.
bool ReadWholeFile(const std::string& path, std::string& bytes);
