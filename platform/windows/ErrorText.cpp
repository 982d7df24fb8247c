// Failures in the words of Windows' message table, in the user's language.
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <cwctype>

#include "platform/ErrorText.h"
#include "platform/windows/Wide.h"

namespace lv::platform {
namespace {

// The Windows error an errno value of the file functions stands for; 0 where none does.
DWORD WindowsError(int error) {
  switch (error) {
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case EACCES:
      return ERROR_ACCESS_DENIED;
    case EEXIST:
      return ERROR_FILE_EXISTS;
    case ENOSPC:
      return ERROR_DISK_FULL;
    case EMFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EBADF:
      return ERROR_INVALID_HANDLE;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case EROFS:
      return ERROR_WRITE_PROTECT;
    case EXDEV:
      return ERROR_NOT_SAME_DEVICE;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case EBUSY:
      return ERROR_BUSY;
    default:
      return 0;
  }
}

}  // namespace

// Translates errno to a Windows error first and asks the system for its message. An errno outside
// the table, such as EIO, gives code 0, which skips the system call and ends in strerror.
std::string ErrorText(int error) {
  const DWORD code = WindowsError(error);
  wchar_t* text = nullptr;
  const DWORD length =
      code == 0 ? 0
                : ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // Zero covers both an unmapped errno and a failed FormatMessageW. Neither has allocated a
  // buffer, so returning here frees nothing.
  if (length == 0) return std::strerror(error);
  // System messages end in a line break, which is trimmed so the text can stand inside a longer
  // sentence. The view points into the system's buffer, so the UTF-8 copy has to be made before
  // LocalFree.
  std::wstring_view words(text, length);
  while (!words.empty() && std::iswspace(words.back())) words.remove_suffix(1);
  std::string utf8 = Utf8(words);
  ::LocalFree(text);
  return utf8;
}

}  // namespace lv::platform
