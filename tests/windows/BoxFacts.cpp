// What a message box that another program shows looks like, told on standard output one fact
// a line: its title, its text (carriage returns and line feeds as \r and \n), its buttons in
// order and the default one (their labels without the '&' of their access keys), and its
// owner. (Wine does not keep a box with MB_TOPMOST above other windows, so that is not told.)
// With --labels, for any window of another program: its title, then every visible label with
// a text, in order, as label=TEXT where the text shows whole in the label's box and cut=TEXT
// where it does not.
// Exit code 1 when no such box or window is shown.
// Usage: box_facts [--labels] TITLE
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/windows/Wide.h"

namespace {

using lv::platform::Utf8;
using lv::platform::Wide;

// The message box's own class, and the id of its text.
constexpr wchar_t kBoxClass[] = L"#32770";
constexpr int kTextId = 0xFFFF;

std::string TextOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), text.size())));
  return Utf8(text);
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '\r' ? "\\r" : c == '\n' ? "\\n" : std::string(1, c);
  return out;
}

std::string Label(HWND button) {
  std::string label;
  for (const char c : TextOf(button))
    if (c != '&') label += c;
  return label;
}

bool OfClass(HWND window, const wchar_t* wanted) {
  wchar_t name[16];
  return ::GetClassNameW(window, name, 16) > 0 && ::lstrcmpiW(name, wanted) == 0;
}

BOOL CALLBACK AddButton(HWND child, LPARAM buttons) {
  if (OfClass(child, L"Button")) reinterpret_cast<std::vector<HWND>*>(buttons)->push_back(child);
  return TRUE;
}

// A label that shows text: a static control of a text style, not a picture.
bool IsTextLabel(HWND window) {
  const LONG type = ::GetWindowLongW(window, GWL_STYLE) & SS_TYPEMASK;
  return OfClass(window, L"Static") &&
         (type <= SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP);
}

BOOL CALLBACK AddLabel(HWND child, LPARAM labels) {
  if (IsTextLabel(child) && ::IsWindowVisible(child) && ::GetWindowTextLengthW(child) > 0)
    reinterpret_cast<std::vector<HWND>*>(labels)->push_back(child);
  return TRUE;
}

// The font a label shows its text in: its own where it tells it, else the system's message
// font, which the dialogs of other programs use. (Under Wine a label of another process tells
// none.) The caller deletes a font it made.
HFONT LabelFont(HWND label, bool& made) {
  made = false;
  if (const auto own = reinterpret_cast<HFONT>(::SendMessageW(label, WM_GETFONT, 0, 0))) return own;
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
    return nullptr;
  made = true;
  return ::CreateFontIndirectW(&metrics.lfMessageFont);
}

// Whether the label's text, in its font and wrapped at its width as a label wraps, fits its
// client area: no wider, and on no more lines than the box holds (one at least); nullopt
// where it cannot be measured.
std::optional<bool> ShowsWhole(HWND label) {
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(label)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextW(label, text.data(), text.size())));
  RECT box{};
  if (!::GetClientRect(label, &box)) return std::nullopt;
  bool made = false;
  const HFONT font = LabelFont(label, made);
  const HDC dc = ::GetDC(label);
  std::optional<bool> whole;
  if (dc != nullptr && font != nullptr && ::SelectObject(dc, font) != nullptr) {
    RECT needed{0, 0, box.right, 0};
    TEXTMETRICW metrics{};
    if (::GetTextMetricsW(dc, &metrics) && metrics.tmHeight > 0 &&
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed,
                    DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS) != 0) {
      const long lines = needed.bottom / metrics.tmHeight;
      const long room = std::max(1L, box.bottom / metrics.tmHeight);
      whole = needed.right <= box.right && lines <= room;
    }
  }
  if (dc != nullptr) ::ReleaseDC(label, dc);
  if (made && font != nullptr) ::DeleteObject(font);
  return whole;
}

int TellLabels(const char* title) {
  const HWND window = ::FindWindowW(nullptr, Wide(title).c_str());
  if (window == nullptr) {
    std::fprintf(stderr, "box_facts: no window titled %s\n", title);
    return 1;
  }
  std::vector<HWND> labels;
  ::EnumChildWindows(window, AddLabel, reinterpret_cast<LPARAM>(&labels));
  std::printf("title=%s\n", TextOf(window).c_str());
  for (const HWND label : labels) {
    const std::optional<bool> whole = ShowsWhole(label);
    if (!whole) {
      std::fprintf(stderr, "box_facts: a label cannot be measured: %s\n", TextOf(label).c_str());
      return 1;
    }
    std::printf("%s=%s\n", *whole ? "label" : "cut", Escaped(TextOf(label)).c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--labels") return TellLabels(argv[2]);
  if (argc != 2) {
    std::fprintf(stderr, "usage: box_facts [--labels] TITLE\n");
    return 2;
  }
  const HWND box = ::FindWindowW(kBoxClass, Wide(argv[1]).c_str());
  if (box == nullptr) {
    std::fprintf(stderr, "box_facts: no message box titled %s\n", argv[1]);
    return 1;
  }
  std::vector<HWND> buttons;
  ::EnumChildWindows(box, AddButton, reinterpret_cast<LPARAM>(&buttons));

  std::printf("title=%s\n", TextOf(box).c_str());
  std::printf("text=%s\n", Escaped(TextOf(::GetDlgItem(box, kTextId))).c_str());
  std::string labels, default_label;
  for (const HWND button : buttons) {
    labels += (labels.empty() ? "" : " ") + Label(button);
    if ((::GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
      default_label = Label(button);
  }
  std::printf("buttons=%s\n", labels.c_str());
  std::printf("default=%s\n", default_label.c_str());
  std::printf("owner=%s\n", ::GetWindow(box, GW_OWNER) == nullptr ? "none" : "a window");
  return 0;
}
