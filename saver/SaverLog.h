// lvsaver's messages, one line each on standard error as "lvsaver: TEXT". Say is for what the
// user must know (a show that cannot start, a watcher that ends); Note is for the watcher's
// decisions (idle, an inhibition and its holder, a show started and how it ended, a lock
// requested), written only with --verbose and stamped with the time of day. Every byte that
// could drive a terminal or pass for another line (a control character, an invisible format
// character, invalid UTF-8) is shown escaped (TerminalText); a line break in a message starts
// a new line of its own.
//
// Standard error is the log: a watcher started at login by a systemd-run session (GNOME, KDE
// Plasma) writes it into the journal already, an X session started by a display manager into
// ~/.xsession-errors, and the watcher Install starts gets a journal stream of its own as its
// standard error (journalctl --user -t lvsaver).
#pragma once

#include <string_view>

namespace lv::saver {

// Whether Note writes (lvsaver --verbose); off by default.
void SetVerbose(bool verbose);
bool Verbose();

// Writes text, always.
void Say(std::string_view text);
// Writes text with the time of day when verbose; nothing otherwise.
void Note(std::string_view text);

}  // namespace lv::saver
