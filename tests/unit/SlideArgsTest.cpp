// Slides given as text: lvbuild's PHOTO[:SECONDS[:RRGGBB]] arguments and its list files.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "builder/SlideArgs.h"

namespace lv {
namespace {

using namespace std::string_literals;

// text repeated count times.
std::string Repeat(const std::string& text, std::size_t count) {
  std::string all;
  for (std::size_t i = 0; i < count; ++i) all += text;
  return all;
}

TEST(SlideArgs, Argument) {
  struct Case {
    std::string argument;
    std::optional<TPOrderRec> slide;
  };
  const Case cases[] = {
      {"a.jpg", TPOrderRec{"a.jpg"}},
      {"a.jpg:5", TPOrderRec{"a.jpg", 5}},
      {"a.jpg:00005", TPOrderRec{"a.jpg", 5}},
      {"a.jpg:65535:0A0B0C", TPOrderRec{"a.jpg", 65535, 0x000C0B0A}},
      {"a.jpg:1:ffFFfe", TPOrderRec{"a.jpg", 1, 0x00FEFFFF}},
      {"a:b.jpg:7", TPOrderRec{"a:b.jpg", 7}},             // other colons belong to the path
      {"a:1:2:0a0b0c", TPOrderRec{"a:1", 2, 0x000C0B0A}},  // the suffixes come from the end
      {"b:1.jpg", TPOrderRec{"b:1.jpg"}},
      {"a.jpg:123456", TPOrderRec{"a.jpg:123456"}},  // six digits are no time
      {"a.jpg:0a0b0c", TPOrderRec{"a.jpg:0a0b0c"}},  // a colour needs a time before it
      {"a.jpg:5:0a0b0", TPOrderRec{"a.jpg:5:0a0b0"}},
      {"a.jpg:5:0a0b0g", TPOrderRec{"a.jpg:5:0a0b0g"}},
      {"a.jpg:", TPOrderRec{"a.jpg:"}},
      {"::", TPOrderRec{"::"}},
      {"a.jpg:0", std::nullopt},
      {"a.jpg:65536", std::nullopt},
      {"a.jpg:99999:000000", std::nullopt},
      {":5", std::nullopt},
      {":5:0a0b0c", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseSlideArgument(c.argument), c.slide) << c.argument;
  }
}

TEST(SlidesList, Lines) {
  struct Case {
    const char* name;
    std::string text;
    TPOrder slides;           // appended after one slide already in the list
    std::string error;        // empty: the list is read
    std::string folder = {};  // the list's folder
  };
  const TPOrderRec before{"first.jpg", 2};
  const Case cases[] = {
      {"empty", "", {}, ""},
      {"one photo, no end of line", "a.jpg", {{"a.jpg"}}, ""},
      {"all three fields",
       "a.jpg\t5\t0A0B0C\nb.jpg\t65535\n",
       {{"a.jpg", 5, 0x000C0B0A}, {"b.jpg", 65535}},
       ""},
      {"names the arguments cannot give",
       "c:10\nd:5:0a0b0c\t7\n e .jpg\n",
       {{"c:10"}, {"d:5:0a0b0c", 7}, {" e .jpg"}},
       ""},
      {"empty lines and CRs", "\n\r\na.jpg\t3\r\n\nb.jpg\r\n", {{"a.jpg", 3}, {"b.jpg"}}, ""},
      // A byte-order mark counts only where a Windows editor puts it, at the list's start.
      {"a byte-order mark at the start",
       "\xEF\xBB\xBF"
       "a.jpg\t3\r\nb.jpg\r\n",
       {{"a.jpg", 3}, {"b.jpg"}},
       ""},
      {"a byte-order mark alone", "\xEF\xBB\xBF", {}, ""},
      {"a byte-order mark on an empty first line", "\xEF\xBB\xBF\r\nb.jpg", {{"b.jpg"}}, ""},
      {"a byte-order mark later on belongs to the name",
       "b.jpg\n\xEF\xBB\xBF"
       "c.jpg\n",
       {{"b.jpg"},
        {"\xEF\xBB\xBF"
         "c.jpg"}},
       ""},
      {"a byte-order mark and then the longest line",
       std::string(kByteOrderMark) + std::string(kMaxListLineSize - kByteOrderMark.size(), 'a'),
       {{std::string(kMaxListLineSize - kByteOrderMark.size(), 'a')}},
       ""},
      // Relative photos come from the list's folder, as playlists have them.
      {"relative photos from the list's folder, absolute ones as they are",
       "\xEF\xBB\xBF"
       "a.jpg\n/b.jpg\t5\n../c.jpg\n d.jpg\n",
       {{"lists/a.jpg"}, {"/b.jpg", 5}, {"lists/../c.jpg"}, {"lists/ d.jpg"}},
       "",
       "lists/"},
      {"a refused line names its line, not the folder", "a.jpg\n\t5\n", {}, "line 2: ", "/x/"},
      {"time out of range", "a.jpg\n\nb.jpg\t0\n", {}, "line 3: "},
      {"time too long", "a.jpg\t123456\n", {}, "line 1: "},
      {"colour not hex", "a.jpg\t5\t0a0b0g\n", {}, "line 1: "},
      {"colour without time", "a.jpg\t\t0a0b0c\n", {}, "line 1: "},
      {"a fourth field", "a.jpg\t5\t0a0b0c\tx\n", {}, "line 1: "},
      {"no photo", "\t5\n", {}, "line 1: "},
      {"a trailing TAB", "a.jpg\t\n", {}, "line 1: "},
      // What no file name holds, and more than any show takes.
      {"a NUL byte in the path", "a.jpg\na\0b.jpg\t5\n"s, {}, "line 2: holds a NUL byte"},
      {"a path of NUL bytes only", "\0\0\n"s, {}, "line 1: holds a NUL byte"},
      {"a NUL byte after the path", "a.jpg\t5\0\n"s, {}, "line 1: holds a NUL byte"},
      {"the longest line",
       std::string(kMaxListLineSize, 'a') + "\n",
       {{std::string(kMaxListLineSize, 'a')}},
       ""},
      {"a line longer than any path",
       "a.jpg\n" + std::string(kMaxListLineSize + 1, 'a'),
       {},
       "line 2: longer than any path"},
      {"as many slides as a show holds", Repeat("a\n", kMaxSlides - 1) + "\n\n",
       TPOrder(kMaxSlides - 1, TPOrderRec{"a"}), ""},
      {"one slide more",
       Repeat("a\n", kMaxSlides),
       {},
       "line " + std::to_string(kMaxSlides) + ": more slides than a show can hold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPOrder slides = {before};
    std::string error;
    const bool read = ParseSlidesList(c.text, slides, error, c.folder);
    EXPECT_EQ(read, c.error.empty());
    // Read as it comes, a byte at a time, the list gives the same slides or the same error.
    TPOrder piecewise = {before};
    SlidesListReader reader(piecewise, c.folder);
    bool fed = true;
    for (std::size_t i = 0; fed && i < c.text.size(); ++i) fed = reader.Feed(c.text.substr(i, 1));
    EXPECT_EQ(fed && reader.Finish(), read);
    EXPECT_EQ(reader.Error(), error);
    if (read) {
      EXPECT_EQ(piecewise, slides);
    }
    if (c.error.empty()) {
      TPOrder expected = {before};
      expected.insert(expected.end(), c.slides.begin(), c.slides.end());
      EXPECT_EQ(slides, expected);
      EXPECT_TRUE(error.empty());
    } else {
      EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
      EXPECT_GT(error.size(), c.error.size());
    }
  }
}

// An endless line (a list read from /dev/zero) is refused as soon as it is longer than any
// path, with no more of it held.
TEST(SlidesList, EndlessLineIsRefusedOnceLongerThanAnyPath) {
  TPOrder slides;
  SlidesListReader reader(slides);
  const std::string piece(1000, '\0');
  std::size_t fed = 0;
  while (fed <= kMaxListLineSize && reader.Feed(piece)) fed += piece.size();
  EXPECT_LE(fed, kMaxListLineSize);
  EXPECT_EQ(reader.Error().rfind("line 1: longer than any path", 0), 0u) << reader.Error();
  EXPECT_TRUE(slides.empty());
}

}  // namespace
}  // namespace lv
