// UTF-8 text converted to Windows-1251 straight into a caller's buffer, for the large calculation text.
#pragma once

#include <string_view>

// Writes `utf8` in Windows-1251 at `out`, which has room for utf8.size() bytes (a character never takes more
// bytes in Windows-1251 than in UTF-8); returns the end of what was written. The bytes are exactly those of
// Utf8ToCp1251. Takes 16 bytes at a step where the processor can (SSSE3).
char* ConvertToCp1251(std::string_view utf8, char* out);

// The same without vector instructions: what processors without them run.
char* ConvertToCp1251Plain(std::string_view utf8, char* out);
