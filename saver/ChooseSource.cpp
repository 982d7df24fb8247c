#include "saver/ChooseSource.h"

#include "saver/GnomeIdle.h"
#include "saver/WaylandIdle.h"
#include "saver/X11Idle.h"

namespace lv::saver {

std::unique_ptr<IdleSource> ChooseIdleSource(const SessionServices& services) {
  // Each maker answers null where its source is not offered.
  for (auto make : {MakeGnomeIdle, MakeWaylandIdle, MakeX11Idle})
    if (auto source = make(services)) return source;
  return nullptr;
}

}  // namespace lv::saver
