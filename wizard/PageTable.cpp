#include "wizard/PageTable.h"

namespace lv {
namespace {

constexpr ButtonCaptions kUsualCaptions{"< Back", "Next >", "Cancel"};

// In the order of PageId. The Photos page's own set-up enables Next and Preview exactly
// with at least one slide, the Name page's enables Next exactly for a usable path; the
// Name page's NextClick builds, which shows the progress page; the progress page binds
// neither button, and a build decides the page after it.
constexpr PageRow kPageTable[] = {
    {.Next = PageId::Photos, .BackEnabled = false, .NextEnabled = true, .Captions = kUsualCaptions},
    {.Step = "Select image files (Step 1 of 3)",
     .Description = "Select photos you want to be placed in your screen saver.",
     .Back = PageId::Welcome,
     .Next = PageId::Sound,
     .BackEnabled = true,
     .PreviewVisible = true,
     .Captions = kUsualCaptions},
    {.Step = "Select sound file (Step 2 of 3)",
     .Description = "Select sound file you wish to be played in your screen saver.",
     .Back = PageId::Photos,
     .Next = PageId::Name,
     .BackEnabled = true,
     .NextEnabled = true},
    {.Step = "Save screen saver (Step 3 of 3)",
     .Description = "Select path and name for your screen saver.",
     .Back = PageId::Sound,
     .Next = PageId::Compiler,
     .BackEnabled = true},
    {.Step = "Creating your Screen Saver",
     .Description = "Lumivane is creating your screen saver.",
     .BackEnabled = false,
     .NextEnabled = false},
    {.Step = "Finished",
     .Description = "Your screen saver was successfully created.",
     .Back = PageId::Photos,
     .Next = PageId::Welcome,
     .BackEnabled = true,
     .NextEnabled = true,
     .Captions = ButtonCaptions{"Edit", "New", "Finish"}},
};

}  // namespace

const PageRow& PageRowOf(PageId id) {
  return kPageTable[static_cast<int>(id)];
}

}  // namespace lv
