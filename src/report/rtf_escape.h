// Plain UTF-8 text turned into RTF text that cannot break the document it is placed in.
#pragma once

#include <string>
#include <string_view>

// Braces and backslashes are escaped, a tab becomes \tab and a line break \line, other control characters
// are dropped; characters beyond ASCII become Windows-1251 \'xx escapes, or \uN? where Windows-1251 has no
// such character (the "?" is the fallback for readers without Unicode). Malformed UTF-8 gives "?".
// The result is plain 7-bit ASCII and never ends inside a control word, so any text may follow it.
std::string RtfEscape(std::string_view utf8);
