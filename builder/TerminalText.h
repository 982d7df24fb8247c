// Text as lvbuild prints it to a terminal: a file name may hold any byte but '/' and NUL, and
// one holding an escape sequence or a line break must neither drive the terminal nor pass for
// another message, so such bytes are shown escaped.
#pragma once

#include <string>
#include <string_view>

namespace lv {

// text with TAB, LF and CR shown as \t, \n and \r, and every other control character (C0,
// DEL, and C1 as UTF-8 encodes it) and every byte that is not part of valid UTF-8 shown as
// \xNN, two lower-case hex digits a byte. Printable UTF-8, the backslash included, stays as
// it is.
std::string TerminalText(std::string_view text);

}  // namespace lv
