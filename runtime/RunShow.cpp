#include "runtime/RunShow.h"

#include "platform/System.h"
#include "runtime/Payload.h"
#include "runtime/PayloadOffset.h"
#include "runtime/ScreenSaver.h"
#include "runtime/ShowFileReader.h"

namespace lv::runtime {

void RunShow(Screen& screen, SoundOutput& sound) {
  TScreenSaver saver{screen, sound, {}, {}};
  saver.Show.File = ShowFileReader(platform::OwnExecutablePath());
  saver.Show.PayloadOffset = PayloadOffset();
  RunScreenSaver(saver);
  sound.Stop();  // before the sound data go away with the show
}

}  // namespace lv::runtime
