// The show being made in the wizard: what its pages edit and what a build reads. GUI-free;
// the wizard form owns the one instance and the pages write into it as the user edits.
#pragma once

#include <string>

#include "builder/ShowOptions.h"
#include "builder/ShowTarget.h"
#include "wizard/core/SlideList.h"

namespace lv {

// A new show shrinks photos larger than the screen to fit it, as viewers do; a show that
// turns this off shows them at their own size. It cuts from slide to slide, in the order of
// the list, unless the user asks for a fade or a random order.
inline constexpr ShowOptions kNewShowOptions{.FitToScreen = true};

struct ShowDocument {
  // The slides the Photos page edits: the wizard's one slide list.
  TPOrder& Slides = SlideList;
  // Paths as the file system takes them (bytes, not display text).
  std::string SoundFile;            // the sound played behind the show; empty: none
  std::string OutputFile;           // the show file a normal build writes, and Test and Install use
  ShowTarget Target = kThisSystem;  // the system the show plays on
  ShowOptions Options = kNewShowOptions;  // what the show asks of the runtime
};

}  // namespace lv
