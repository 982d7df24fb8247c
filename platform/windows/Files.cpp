// Files on Windows: the C runtime's descriptors over wide-character paths, with the Win32
// calls the runtime has no word for (a file's identity, a rename over an existing file).
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <climits>

#include "platform/Files.h"
#include "platform/windows/Wide.h"

namespace lv::platform {
namespace {

// errno for the last failed Win32 call, so that every failure is worded one way.
void TakeLastError() {
  switch (::GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
      errno = ENOENT;
      break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      errno = EACCES;
      break;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
      errno = EEXIST;
      break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      errno = ENOSPC;
      break;
    default:
      errno = EIO;
  }
}

bool Fill(HANDLE handle, FileInfo& info) {
  if (::GetFileType(handle) != FILE_TYPE_DISK) {
    info = FileInfo{};  // a device, a pipe: FileKind::Other
    return true;
  }
  BY_HANDLE_FILE_INFORMATION data{};
  if (!::GetFileInformationByHandle(handle, &data)) {
    TakeLastError();
    return false;
  }
  info.Kind = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::Folder
                                                                      : FileKind::Regular;
  info.Length = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  info.Volume = data.dwVolumeSerialNumber;
  info.Id = (static_cast<std::uint64_t>(data.nFileIndexHigh) << 32) | data.nFileIndexLow;
  return true;
}

// The path of name inside folder; an empty folder is the current one.
std::string InFolder(const std::string& folder, const std::string& name) {
  const bool separated = folder.empty() || folder.back() == '\\' || folder.back() == '/';
  return separated ? folder + name : folder + '\\' + name;
}

// The most one C runtime call reads or writes.
constexpr std::size_t kMostAtOnce = INT_MAX / 2;

}  // namespace

bool LookAt(const std::string& path, FileInfo& info) {
  if (path.empty()) {
    errno = ENOENT;
    return false;
  }
  // No access asked, so any file can be looked at; folders open with backup semantics.
  const HANDLE handle =
      ::CreateFileW(Wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    TakeLastError();
    return false;
  }
  const bool filled = Fill(handle, info);
  ::CloseHandle(handle);
  return filled;
}

bool LookAtOpen(int fd, FileInfo& info) {
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  if (handle == INVALID_HANDLE_VALUE) return false;  // errno is EBADF
  return Fill(handle, info);
}

int OpenToRead(const std::string& path) {
  const std::wstring wide = Wide(path);
  const int fd = ::_wopen(wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  // Windows opens no folder as a file, and calls that a denied access: say what it is.
  if (fd < 0 && errno == EACCES) {
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
      errno = EISDIR;
  }
  return fd;
}

int CreateNewFile(const std::string& path) {
  // The C runtime's open shares reading and writing but not deletion: the file is held.
  return ::_wopen(Wide(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                  _S_IREAD | _S_IWRITE);
}

bool RemoveUnlessHeld(const std::string& path) {
  return RemoveFile(path);  // refused while the file is open
}

ssize_t ReadSome(int fd, void* buffer, std::size_t size) {
  return ::_read(fd, buffer, static_cast<unsigned>(size < kMostAtOnce ? size : kMostAtOnce));
}

ssize_t ReadSomeAt(int fd, void* buffer, std::size_t size, std::uint64_t offset) {
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  if (!::ReadFile(handle, buffer, static_cast<DWORD>(size < kMostAtOnce ? size : kMostAtOnce), &got,
                  &at)) {
    if (::GetLastError() == ERROR_HANDLE_EOF) return 0;
    TakeLastError();
    return -1;
  }
  return got;
}

ssize_t WriteSome(int fd, const void* data, std::size_t size) {
  return ::_write(fd, data, static_cast<unsigned>(size < kMostAtOnce ? size : kMostAtOnce));
}

ssize_t CopyBetween(int, int, std::size_t) {
  errno = ENOSYS;  // Windows copies whole files only: the caller's buffer does it
  return -1;
}

int SyncFile(int fd) {
  return ::_commit(fd);
}

int CloseFile(int fd) {
  return ::_close(fd);
}

bool RenameOpenFileOver(int fd, const std::string& from, const std::string& to) {
  ::_close(fd);  // Windows renames no file that is open without shared deletion
  if (::MoveFileExW(Wide(from).c_str(), Wide(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  TakeLastError();
  return false;
}

bool RemoveFile(const std::string& path) {
  if (::DeleteFileW(Wide(path).c_str())) return true;
  TakeLastError();
  return false;
}

void SyncFolder(const std::string&) {
  // A rename with MOVEFILE_WRITE_THROUGH is on the disk when it returns.
}

std::vector<std::string> NamesStartingWith(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileW(Wide(InFolder(folder, prefix + "*")).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    std::string name = Utf8(found.cFileName);
    // The search also matches short 8.3 names: keep only the long names that begin so.
    if (name.starts_with(prefix)) names.push_back(std::move(name));
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return names;
}

std::string LinkTarget(const std::string& path) {
  return path;  // the builder writes through no link on Windows
}

void CopyPermissions(int, const std::string&) {
  // A new file in the folder takes the folder's access rules, as a rebuilt file should.
}

std::size_t LongestName(const std::string&) {
  // 255 UTF-16 units; a UTF-8 name of 255 bytes never has more.
  return 255;
}

std::FILE* StreamOf(int fd) {
  return ::_fdopen(fd, "rb");
}

void RemoveNamesIn(const std::string& folder, std::span<const char* const> names) {
  if (folder.empty()) return;
  for (const char* name : names) ::DeleteFileW(Wide(InFolder(folder, name)).c_str());
}

void RemoveEmptyFolder(const std::string& folder) {
  ::RemoveDirectoryW(Wide(folder).c_str());
}

}  // namespace lv::platform
