// Waiting for the window's next event without waking up until one comes: on the X connection's
// descriptor and on an event descriptor that the runtime's own messages (timer ticks and closes
// posted from other threads) write to, together. SDL wakes a thread that waits in
// SDL_WaitEvent for an event pushed from another thread by sending an X event to its window; in
// a screen-saver daemon's window that event goes to the daemon, so there the show would sleep
// through its own ticks.
#pragma once

namespace lv::runtime {

// Whether the event descriptor could be made (once per process; it lives as long as the
// process, so a thread that wakes it never writes to a descriptor that was closed).
bool EventWaitReady();

// Ends a WaitForEvents under way or the next one; safe from any thread and in signal handlers.
void WakeEventWait();

// Blocks until the X connection `display` (an Xlib Display*) has something to read, Xlib holds
// events read already, or WakeEventWait was called. Returns at once where it cannot wait.
void WaitForEvents(void* display);

}  // namespace lv::runtime
