// What a message box that another program shows looks like, told on standard output one fact
// a line: its title, its text (carriage returns and line feeds as \r and \n), its buttons in
// order and the default one (their labels without the '&' of their access keys), and its
// owner. (Wine does not keep a box with MB_TOPMOST above other windows, so that is not told.)
// Exit code 1 when no such box is shown.
// Usage: box_facts TITLE
#include <windows.h>

#include <cstdio>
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

BOOL CALLBACK AddButton(HWND child, LPARAM buttons) {
  wchar_t name[16];
  if (::GetClassNameW(child, name, 16) > 0 && std::wstring(name) == L"Button")
    reinterpret_cast<std::vector<HWND>*>(buttons)->push_back(child);
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: box_facts TITLE\n");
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
