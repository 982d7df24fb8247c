// The .url link files' filter: which URL= targets the shell's "open" hands to xdg-open.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/linux/Shell.h"
#include "tests/support/Fixtures.h"

namespace {

std::string Link(const std::string& url) {
  return "[InternetShortcut]\r\nURL=" + url + "\r\n";
}

TEST(UrlFileTarget, PassesWebAndMailLinksOnly) {
  const struct {
    std::string content;
    std::optional<std::string> target;
  } cases[] = {
      {Link("http://example.org/a"), "http://example.org/a"},
      {Link("HTTPS://example.org/"), "HTTPS://example.org/"},
      {Link("mailto:?subject=Hi&body=Look"), "mailto:?subject=Hi&body=Look"},
      {"[InternetShortcut]\nIconIndex=0\nURL=https://x.org\n", "https://x.org"},
      {Link("ftp://example.org/a"), std::nullopt},
      {Link("javascript:alert(1)"), std::nullopt},
      {Link("/usr/bin/xterm"), std::nullopt},
      {Link("file:///etc/passwd"), std::nullopt},  // no link folder given
      {"[InternetShortcut]\nIconIndex=0\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    EXPECT_EQ(lv::platform::UrlFileTarget(c.content), c.target);
  }
}

// A file:// target is let through only when it names a file in the link file's own folder.
TEST(UrlFileTarget, PassesFileLinksIntoTheLinkFilesFolderOnly) {
  lv::fixtures::TempDir dir;
  // The space stands as %20 in the URLs, so a match needs the URL's path decoded first.
  const std::filesystem::path folder = dir / "Lumivane dir";
  std::filesystem::create_directories(folder / "docs");
  lv::fixtures::WriteFile(folder / "Readme.htm", {'x'});
  lv::fixtures::WriteFile(dir / "secret.txt", {'x'});
  std::filesystem::create_symlink(dir / "secret.txt", folder / "escape.htm");
  const std::string base = "file://" + dir.path().string() + "/Lumivane%20dir/";

  const struct {
    std::string url;
    bool passes;
  } cases[] = {
      {base + "Readme.htm", true},
      {base + "Readme.htm#support", true},
      {base + "docs/Guide.htm", true},
      {"file://localhost" + base.substr(7) + "Readme.htm", true},
      {base + "../secret.txt", false},
      {base + "docs/../../secret.txt", false},
      {base + "%2E%2E/secret.txt", false},
      {base + "escape.htm", false},  // a symbolic link leading out
      {base, false},                 // the folder itself
      {"file://otherhost" + base.substr(7) + "Readme.htm", false},
      {base + "Readme.htm%00.txt", false},
      {base + "Readme%2", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const auto target = lv::platform::UrlFileTarget(Link(c.url), folder.string() + "/");
    EXPECT_EQ(target.has_value(), c.passes);
    if (target) {
      // The URL comes back as given, with its fragment and %20, not as a decoded path.
      EXPECT_EQ(*target, c.url);
    }
  }
}

}  // namespace
