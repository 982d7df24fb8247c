// The platform layer on Windows, run under Wine: paths in UTF-8 that cross into the wide API
// whole, the preview file in the user's temporary folder, the menu folder in the user's
// Start-menu programs, and the shell's "open" verb.
#include <windows.h>
// <windows.h> renames ShellExecute to ShellExecuteA; the platform's own is meant here.
#undef ShellExecute

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/ErrorText.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/windows/Wide.h"
#include "runtime/ShowFileReader.h"

namespace lv::platform {
namespace {

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::wstring Environment(const wchar_t* name) {
  wchar_t value[MAX_PATH];
  const DWORD length = ::GetEnvironmentVariableW(name, value, MAX_PATH);
  return length == 0 || length >= MAX_PATH ? std::wstring() : std::wstring(value, length);
}

// A scratch folder under the temporary folder, named in Chinese with an emoji, removed after.
class WideFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = Environment(L"TEMP") + L"\\\u7167\u7247 \U0001F305";
    ASSERT_TRUE(::CreateDirectoryW(folder_.c_str(), nullptr) ||
                ::GetLastError() == ERROR_ALREADY_EXISTS);
  }
  void TearDown() override {
    ::DeleteFileW((folder_ + L"\\show.bin").c_str());
    ::DeleteFileW((folder_ + L"\\marker.txt").c_str());
    ::RemoveDirectoryW(folder_.c_str());
  }
  std::wstring folder_;
};

TEST(Wide, RoundTripsEveryPlane) {
  const std::string text = "C:\\Fotos\\\xE7\x85\xA7\xE7\x89\x87 \xF0\x9F\x8C\x85.jpg";
  EXPECT_EQ(Utf8(Wide(text)), text);
  EXPECT_EQ(Wide(text).size(), 18u);  // the emoji takes two UTF-16 units
  EXPECT_TRUE(Wide("").empty());
}

// A failure reads as the system's message table words it, on one line, and never in the C
// runtime's words; a value that stands for no Windows error keeps the runtime's.
TEST(ErrorText, IsTheMessageTablesText) {
  const std::pair<int, DWORD> cases[] = {
      {ENOENT, ERROR_FILE_NOT_FOUND}, {EACCES, ERROR_ACCESS_DENIED}, {ENOSPC, ERROR_DISK_FULL}};
  for (const auto& [error, code] : cases) {
    wchar_t words[512];
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                         0, words, 512, nullptr);
    ASSERT_GT(length, 0u) << code;
    const std::string text = ErrorText(error);
    std::printf("errno %d: \"%s\"\n", error, text.c_str());
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(Utf8(std::wstring_view(words, length)).rfind(text, 0), 0u) << text;
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
    EXPECT_NE(text, std::strerror(error));
  }
  EXPECT_EQ(ErrorText(EDOM), std::strerror(EDOM));
}

TEST(OwnPath, IsTheRunningProgramAndItsFolderTheInstallFolder) {
  const std::string own = OwnExecutablePath();
  EXPECT_TRUE(EndsWith(own, "unit_windows.exe")) << own;
  const DWORD attributes = ::GetFileAttributesW(Wide(own).c_str());
  EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(InstallFolder() + NamePart(own), own);
  EXPECT_EQ(NamePart(own), "unit_windows.exe");
  EXPECT_TRUE(EndsWith(InstallFolder(), "\\")) << InstallFolder();
}

// Qt hands paths over with '/', the system with '\\'; a drive's ':' ends a folder part too.
TEST(Paths, TakeEitherSeparatorAndADrive) {
  struct Case {
    const char* path;
    const char* name;
    const char* folder;
  };
  const Case cases[] = {
      {"C:\\Fotos\\a.jpg", "a.jpg", "C:\\Fotos\\"},
      {"C:/Fotos/Show.scr", "Show.scr", "C:/Fotos/"},
      {"C:\\Fotos/mixed\\b.jpg", "b.jpg", "C:\\Fotos/mixed\\"},
      {"C:a.jpg", "a.jpg", "C:"},
      {"\\\\server\\share\\c.jpg", "c.jpg", "\\\\server\\share\\"},
      {"d.jpg", "d.jpg", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NamePart(c.path), c.name) << c.path;
    EXPECT_EQ(FolderPart(c.path), c.folder) << c.path;
  }
}

TEST_F(WideFolder, AFileNamedInUtf8IsReadWhole) {
  const std::wstring path = folder_ + L"\\show.bin";
  {
    std::ofstream out(std::filesystem::path(path), std::ios::binary);
    out << "head" << std::string(70000, 'x') << "tail";
  }
  const runtime::ShowFileReader file(Utf8(path));
  ASSERT_TRUE(file.IsOpen());
  const auto tail = file.Read(70004, 4);
  ASSERT_TRUE(tail);
  EXPECT_EQ(std::string(tail->begin(), tail->end()), "tail");
  EXPECT_FALSE(file.Read(70004, 5));
}

TEST(Places, PreviewFileLivesInTheUsersTemporaryFolder) {
  ASSERT_TRUE(EnsurePreviewFolder());
  const std::string preview = PreviewFilePath();
  wchar_t temp[MAX_PATH + 1];
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, temp);
  ASSERT_GT(length, 0u);
  EXPECT_EQ(preview, Utf8(std::wstring(temp, length)) + "Preview.scr");
  // The user can write it.
  const HANDLE file = ::CreateFileW(Wide(preview).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  ::CloseHandle(file);
  EXPECT_TRUE(::DeleteFileW(Wide(preview).c_str()));
}

TEST(Places, MenuFolderIsTheUsersStartMenuProgramsFolder) {
  const std::string menu = MenuFolder();
  EXPECT_TRUE(EndsWith(menu, "\\Start Menu\\Programs\\Lumivane\\")) << menu;
  const std::wstring programs =
      Wide(menu.substr(0, menu.size() - std::string("Lumivane\\").size()));
  const DWORD attributes = ::GetFileAttributesW(programs.c_str());
  EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
}

TEST_F(WideFolder, OpenRunsAProgramInTheGivenFolder) {
  // cmd.exe, opened with ShellExecute's "open", writes a file into its working folder.
  const std::string batch = Utf8(folder_) + "\\mark.cmd";
  {
    std::ofstream out(std::filesystem::path(Wide(batch)), std::ios::binary);
    out << "@echo opened> marker.txt\r\n";
  }
  ShellExecute(ShellVerb::Open, batch, Utf8(folder_));
  const std::wstring marker = folder_ + L"\\marker.txt";
  for (int i = 0; i < 200 && ::GetFileAttributesW(marker.c_str()) == INVALID_FILE_ATTRIBUTES; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_NE(::GetFileAttributesW(marker.c_str()), INVALID_FILE_ATTRIBUTES);
  ::DeleteFileW(Wide(batch).c_str());
}

TEST(Shell, ATestHandlerTakesTheVerbInstead) {
  ShellVerb seen = ShellVerb::Open;
  std::string seenPath;
  SetShellHandler([&](ShellVerb verb, const std::string& path, const std::string&) {
    seen = verb;
    seenPath = path;
  });
  ShellExecute(ShellVerb::Install, "C:\\nowhere\\Show.scr");
  SetShellHandler({});
  EXPECT_EQ(seen, ShellVerb::Install);
  EXPECT_EQ(seenPath, "C:\\nowhere\\Show.scr");
  EXPECT_TRUE(CanOpenWindowsPrograms());
}

}  // namespace
}  // namespace lv::platform
