// How the runtime meets ALSA's errors. SDL loads libasound at run time and leaves ALSA's
// errors to alsa-lib's default handler, which prints each on standard error: on a machine
// without a sound card, opening the default device prints eight lines before SDL moves on.
#pragma once

namespace lv::runtime {

// Installs, in the libasound that SDL loads (the same library, loaded once), an error handler
// that drops ALSA's messages; SDL still learns of every failure from the return values. The
// library then stays loaded for the life of the program, also when SDL unloads it, so the
// handler holds for every device SDL opens and what alsa-lib keeps for the process stays
// named by it. Without libasound nothing is installed.
void QuietAlsaErrors();

}  // namespace lv::runtime
