// How the runtime meets X errors. SDL loads libX11 at run time and leaves X errors to Xlib's
// default handlers, which print a message and end the program with exit code 1.
#pragma once

namespace lv::runtime {

// Installs, in the libX11 that SDL loads (the same library, loaded once), error handlers that
// keep every end of a show quiet with exit code 0. A late wake-up is ignored: SDL wakes its
// waiting main thread with an event sent over a second connection, and when the main
// connection has destroyed the window first, the server answers BadWindow to that
// X_SendEvent. Any other X error, or a lost connection, ends the program at once with exit
// code 0, as every other failure of the runtime does. Without libX11 nothing is installed.
void QuietXErrors();

}  // namespace lv::runtime
