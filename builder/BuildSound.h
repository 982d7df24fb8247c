// The sound a build stores: none, or a WAV file that both runtimes can play, checked before
// anything is written.
#pragma once

#include <cstdint>
#include <string>

#include "builder/BuildFiles.h"

namespace lv {

// The length of the sound file at path, 0 for no sound: an empty path, a path that names
// nothing, or a file of 0 bytes. Refuses, naming the file, a folder, a FIFO, a device or any
// other kind of file, a file that cannot be opened, and one that is not a WAV both runtimes
// play (show::CheckWav, reading only its chunk headers and fmt chunk).
BuildFailure SoundLength(const std::string& path, std::uint64_t& length);

}  // namespace lv
