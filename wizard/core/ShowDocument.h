// The show being made in the wizard: what its pages edit and what a build reads. GUI-free;
// the wizard form owns the one instance and the pages write into it as the user edits.
#pragma once

#include <string>

#include "builder/ShowTarget.h"
#include "wizard/core/SlideList.h"

namespace lv {

// A new show shrinks photos larger than the screen to fit it, as viewers do; a show that
// turns this off shows them at their own size.
inline constexpr bool kFitToScreenByDefault = true;

struct ShowDocument {
  // The slides the Photos page edits: the wizard's one slide list.
  TPOrder& Slides = SlideList;
  // Paths as the file system takes them (bytes, not display text).
  std::string SoundFile;            // the sound played behind the show; empty: none
  std::string OutputFile;           // the show file a normal build writes, and Test and Install use
  ShowTarget Target = kThisSystem;  // the system the show plays on
  bool FitToScreen = kFitToScreenByDefault;  // photos larger than the screen shrink to fit it
};

}  // namespace lv
