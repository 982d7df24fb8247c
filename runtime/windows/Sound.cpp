#include "runtime/windows/Sound.h"

#include "runtime/windows/Win32.h"
// mmsystem.h after windows.h
#include <mmsystem.h>

namespace lv::runtime {

WinSound::~WinSound() {
  Stop();
}

void WinSound::PlayLooped(const std::uint8_t* wav, std::size_t) {
  Stop();
  // The result is not looked at: a sound the system cannot play leaves the show silent.
  ::PlaySoundA(reinterpret_cast<LPCSTR>(wav), nullptr,
               SND_MEMORY | SND_ASYNC | SND_LOOP | SND_NODEFAULT);
  playing_ = true;
}

void WinSound::Stop() {
  // Stopping returns once the system no longer reads the image.
  if (playing_) ::PlaySoundA(nullptr, nullptr, 0);
  playing_ = false;
}

}  // namespace lv::runtime
