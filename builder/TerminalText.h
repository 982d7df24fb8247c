// Text as lvbuild prints it to a terminal: a file name may hold any byte but '/' and NUL, and
// one holding an escape sequence, a line break or an invisible character must neither drive the
// terminal nor pass for another message or another name, so such characters are shown escaped.
#pragma once

#include <string>
#include <string_view>

namespace lv {

// text with TAB, LF and CR shown as \t, \n and \r, and every other control character (C0,
// DEL, and C1 as UTF-8 encodes it) and every byte that is not part of valid UTF-8 shown as
// \xNN, two lower-case hex digits a byte. Characters a terminal shows as nothing or that
// reorder the text around them (the byte-order mark U+FEFF, zero-width spaces and joiners,
// the line and paragraph separators, the bidirectional marks, embeddings, overrides and
// isolates, and the other invisible format characters) are shown as \uNNNN, or \UNNNNNNNN
// beyond U+FFFF, in lower-case hex. Printable UTF-8, the backslash included, stays as it is.
std::string TerminalText(std::string_view text);

}  // namespace lv
