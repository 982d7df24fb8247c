// The show's hold on the keyboard and the pointer while its window covers the screen: an active
// grab of both on its X window, as screen savers take, so that every key and every pointer event
// comes to the show whatever window the window manager has given the focus (a window opened
// while the show runs takes it, hidden under the show). The grab is held on an X connection of
// its own: SDL's X11 back end lets go of every grab of its own connection whenever its window
// gains or loses the focus or the pointer crosses it. A thread keeps that connection: it takes
// the grab (trying again every 10 ms while the window is not yet viewable or another client
// holds one, a second at most for the latter), and takes it again whenever the window is mapped,
// reparented or changes its visibility, since X ends a grab whose window stops being viewable;
// otherwise it sleeps until the grab brings an event, which it hands on to the window, where SDL
// takes it as any other. The desktop's own saver or locker comes first (XDesktopSaver.h): when it
// takes the screen, or has it when the show starts, the thread lets go of the grab at once, so the
// locker takes the keyboard, and the show is told to end. Xlib is loaded at run time (Symbols.h).
#pragma once

#include <functional>
#include <string>
#include <thread>

namespace lv::runtime {

class TXGrab {
 public:
  // `display` is an Xlib Display* (SDL's), `window` the show's window on it. Without them, or
  // without a connection of its own, nothing is held. `gaveWay` runs on the thread once the
  // grab has been let go for the desktop's saver.
  TXGrab(void* display, unsigned long window, std::function<void()> gaveWay);
  ~TXGrab();  // lets go: the grab ends with the connection
  TXGrab(const TXGrab&) = delete;
  TXGrab& operator=(const TXGrab&) = delete;

 private:
  void Hold(const std::string& display);  // the thread

  unsigned long window_;
  std::function<void()> gaveWay_;
  int stop_ = -1;  // an eventfd that tells the thread to end
  std::thread thread_;
};

}  // namespace lv::runtime
