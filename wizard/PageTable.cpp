#include "wizard/PageTable.h"

#include <array>

namespace lv {
namespace {

constexpr ButtonCaptions kUsualCaptions{"< Back", "Next >", "Cancel"};

// In the order of PageId, checked below. The Photos page's own set-up enables Next and
// Preview exactly with at least one slide, the Name page's enables Next exactly for a usable
// path; the Name page's NextClick builds, which shows the progress page; the progress page
// binds neither button, and a build decides the page after it.
constexpr std::array<PageRow, kPageCount> kPageTable = {{
    {.Page = PageId::Welcome,
     .Next = PageId::Photos,
     .BackEnabled = false,
     .NextEnabled = true,
     .Captions = kUsualCaptions},
    {.Page = PageId::Photos,
     .Step = "Select image files (Step 1 of 3)",
     .Description = "Select photos you want to be placed in your screen saver.",
     .Back = PageId::Welcome,
     .Next = PageId::Sound,
     .BackEnabled = true,
     .PreviewVisible = true,
     .Captions = kUsualCaptions},
    {.Page = PageId::Sound,
     .Step = "Select sound file (Step 2 of 3)",
     .Description = "Select sound file you wish to be played in your screen saver.",
     .Back = PageId::Photos,
     .Next = PageId::Name,
     .BackEnabled = true,
     .NextEnabled = true},
    {.Page = PageId::Name,
     .Step = "Save screen saver (Step 3 of 3)",
     .Description = "Select path and name for your screen saver.",
     .Back = PageId::Sound,
     .Next = PageId::Compiler,
     .BackEnabled = true},
    {.Page = PageId::Compiler,
     .Step = "Creating your Screen Saver",
     .Description = "Lumivane is creating your screen saver.",
     .BackEnabled = false,
     .NextEnabled = false},
    {.Page = PageId::Finish,
     .Step = "Finished",
     .Description = "Your screen saver was successfully created.",
     .Back = PageId::Photos,
     .Next = PageId::Welcome,
     .BackEnabled = true,
     .NextEnabled = true,
     .Captions = ButtonCaptions{"Edit", "New", "Finish"}},
}};

constexpr bool InPageOrder() {
  for (std::size_t i = 0; i < kPageTable.size(); ++i) {
    if (PageIndex(kPageTable[i].Page) != i) return false;
  }
  return true;
}
static_assert(InPageOrder(), "each row of the page table stands at its page's place");

}  // namespace

const PageRow& PageRowOf(PageId id) {
  return kPageTable.at(PageIndex(id));
}

}  // namespace lv
