// What a show asks of the runtime beyond its slides, each stored as a bit of the header's
// Reserved byte (showfile/ShowFile.h). A runtime that knows no bit runs the show as if clear.
#pragma once

namespace lv {

struct ShowOptions {
  bool FitToScreen = false;  // photos larger than the screen are shrunk to fit it
  bool Fade = false;         // each slide fades into the next instead of a cut
  bool Shuffle = false;      // each round a new random order, every slide once a round
  friend bool operator==(const ShowOptions&, const ShowOptions&) = default;
};

}  // namespace lv
