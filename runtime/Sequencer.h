// The slide sequencer that timer 0 drives, shared by both runtimes: which entry comes next, its
// photo decoded ahead while the slide before it stands, and each slide's time on the screen.
#pragma once

namespace lv::runtime {

struct TScreenSaver;

// One tick of the show: the first tick shows the first entry of the first round, each later
// one the next entry; a round is the order as stored, or in a shuffled show a new random order
// each round (SlideOrder.h). The entry's photo was decoded ahead, on a thread of its own, while
// the slide before it stood; the first one, or one not ready yet, is waited for while the window
// keeps asking the screen for end requests (and lets it work ahead, Screen::WhileDecoding).
// The slide is then painted at once, timer 0 set to the entry's time from that paint, and the
// next entry's photo starts decoding. A waiting message that ends the show (for a pointer that
// was at start) stops the decode: the timer then runs for the shortest period and its tick
// tries the same entry again, after the waiting message has ended the show. False when the
// photo cannot be loaded, the entry names no photo or painting fails.
// In a show that asks for a fade, every slide after the first fades in over the one before
// (FadeLength), a frame at each refresh of the display, each mixing the two slides as far as
// the fade has come by then (MixFrame); the slide's time starts when the fade ends.
bool TimerTick(TScreenSaver& saver);

// Draws the fade's frame last mixed over the whole window again.
bool DrawFrame(TScreenSaver& saver);

}  // namespace lv::runtime
