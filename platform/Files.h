// Files as the builder, the preview and the uninstaller use them, declared once for both
// systems: open, read, write, sync and close through a descriptor, look at a path, replace a
// file by renaming over it. Failures leave errno set, so that callers word them one way
// (std::strerror) on either system.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace lv::platform {

enum class FileKind { Regular, Folder, Other };

// What a path names. Two paths name the same file when Volume and Id are equal.
struct FileInfo {
  FileKind Kind = FileKind::Other;
  std::uint64_t Length = 0;
  std::uint64_t Volume = 0;
  std::uint64_t Id = 0;
};

// False (errno set) where nothing can be looked at under path.
bool LookAt(const std::string& path, FileInfo& info);
bool LookAtOpen(int fd, FileInfo& info);

// Opens for reading, binary. A FIFO put at the path does not hold the open up waiting for a
// writer; reads block as usual afterwards. -1 with errno set on failure.
int OpenToRead(const std::string& path);
// Creates a new file for writing, binary; fails with EEXIST where the name is taken. On Linux
// the file is runnable (0777 less the umask): a show file is a program. The file is held for
// as long as it is open, so that RemoveUnlessHeld leaves it alone: on Linux by an flock(2)
// taken before anybody else could, on Windows by the open itself, which shares no deletion.
int CreateNewFile(const std::string& path);
// Removes the file at path unless a program holds it through CreateNewFile; true when removed.
bool RemoveUnlessHeld(const std::string& path);

// Up to size bytes; 0 at the end; -1 with errno set (EINTR included, for the caller's loop).
ssize_t ReadSome(int fd, void* buffer, std::size_t size);
// Up to size bytes from offset, without moving the position.
ssize_t ReadSomeAt(int fd, void* buffer, std::size_t size, std::uint64_t offset);
ssize_t WriteSome(int fd, const void* data, std::size_t size);
// The system's own copy between two open files from their positions, where it has one:
// bytes copied, or 0 or -1 (errno set) where it cannot.
ssize_t CopyBetween(int in, int out, std::size_t size);
// Puts the file's bytes on the disk; 0 on success, -1 with errno set.
int SyncFile(int fd);
int CloseFile(int fd);

// Renames the file open as fd, created at from, over to, replacing a file there, and closes
// it; on Linux it stays held until it has its new name. False with errno set; fd is closed
// either way.
bool RenameOpenFileOver(int fd, const std::string& from, const std::string& to);
bool RemoveFile(const std::string& path);
// Puts a folder's entries on the disk where the system asks for that (Linux); best effort.
void SyncFolder(const std::string& folder);
// The names in folder that begin with prefix, in no particular order.
std::vector<std::string> NamesStartingWith(const std::string& folder, const std::string& prefix);
// The file a write through path reaches: on Linux every symbolic link in path's last part is
// followed, a relative one from the link's own folder, even where the last one leads nowhere
// yet; path itself where it is no link (always on Windows). Empty, with errno ELOOP, where the
// links lead on past the kernel's own limit (a loop of links never ends).
std::string LinkTarget(const std::string& path);
// Gives the open file fd the permission bits, and where allowed the owner and group, of the
// file at model (Linux); nothing where model does not exist, or on Windows.
void CopyPermissions(int fd, const std::string& model);
// The longest file name the folder takes, in bytes of UTF-8.
std::size_t LongestName(const std::string& folder);

// A stdio stream reading an open descriptor, which it owns from then on; nullptr with errno set.
std::FILE* StreamOf(int fd);

// Deletes each of names (bare file names) inside folder, one after the other; a name that
// cannot be deleted is left and the next follows. A name that is a folder stays. On Linux the
// folder is not entered when it is itself a symbolic link, and a name that is a symbolic link
// is removed itself, never what it leads to. An empty folder path deletes nothing.
void RemoveNamesIn(const std::string& folder, std::span<const char* const> names);
// Removes folder when it is empty; anything else leaves it as it is.
void RemoveEmptyFolder(const std::string& folder);

}  // namespace lv::platform
