// The page table: for each page, what its ShowPage sets up through the shell. An unset
// item is left as it is (the page's own set-up decides it, or the value in effect stays).
#pragma once

#include <optional>

#include "wizard/Page.h"

namespace lv {

struct ButtonCaptions {
  const char* Back;
  const char* Next;
  const char* Cancel;
};

struct PageRow {
  PageId Page;  // the page of the row, which is its place in the table
  // The banner's texts; none on the Welcome page.
  const char* Step = nullptr;
  const char* Description = nullptr;
  // Where BackClick and NextClick lead; where set, ShowPage binds the button to the page's
  // routine.
  std::optional<PageId> Back = {};
  std::optional<PageId> Next = {};
  std::optional<bool> BackEnabled = {};
  std::optional<bool> NextEnabled = {};
  std::optional<bool> PreviewVisible = {};
  std::optional<ButtonCaptions> Captions = {};
};

const PageRow& PageRowOf(PageId id);

}  // namespace lv
