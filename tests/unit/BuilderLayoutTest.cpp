// The show files the builder writes, byte for byte, and what a build shows while it runs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Files.h"
#include "tests/support/ShowFixtures.h"
#include "tests/unit/BuilderSupport.h"

namespace lv::testing {
namespace {

using fixtures::Bytes;
using fixtures::ReadFile;

TEST(BuilderLayout, TwoPhotosThreeSlidesNoSound) {
  BuildFolder folder;
  const Bytes a = Pattern(1000, 10), b = Pattern(2000, 20);
  const std::string pa = folder.Add("a.jpg", a), pb = folder.Add("b.jpg", b);
  const TPOrder slides = {{pa, 60, 0x00E74538}, {pb, 5, 0x00010203}, {pa, 65535, 0x00FFFFFF}};
  RecordingProgress progress;
  ShowBuilder builder(progress);
  ASSERT_FALSE(builder.Compile(slides, folder.Request()));

  const Bytes header = {
      0x00,                                            // Reserved
      0x00, 0x00, 0x00, 0x00,                          // SoundSize 0
      0x01, 0x00,                                      // PhotoHigh 1
      0xE8, 0x03, 0x00, 0x00, 0xD0, 0x07, 0x00, 0x00,  // sizes 1000, 2000
      0x02, 0x00,                                      // OrderHigh 2
      0x00, 0x00, 0x3C, 0x00, 0x38, 0x45, 0xE7, 0x00,  // photo 0, 60 s, 00E74538
      0x01, 0x00, 0x05, 0x00, 0x03, 0x02, 0x01, 0x00,  // photo 1, 5 s, 00010203
      0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00,  // photo 0, 65535 s, 00FFFFFF
  };
  ASSERT_EQ(header.size(), 41u);
  const Bytes show = ReadFile(folder.dir / "Show.scr");
  const std::size_t p = folder.runtime.size();
  EXPECT_EQ(show.size(), p + 3041);
  EXPECT_EQ(show, Concat({folder.runtime, header, a, b}));

  EXPECT_EQ(progress.statuses,
            (std::vector<std::string>{"Initial global variables...", "Packing program code...",
                                      "Writting wav entry...", "Initial jpg entries...",
                                      "Writting jpg entries...", "Initial order entries...",
                                      "Writing order entries...", "Packing a.jpg image data...",
                                      "Packing b.jpg image data...", "Successfully Compiled."}));
  EXPECT_EQ(progress.max, p + 3000);
  EXPECT_EQ(progress.position, progress.max);  // exactly full

#ifndef _WIN32
  struct stat st {};  // a show file is a program
  ASSERT_EQ(::stat((folder.dir / "Show.scr").c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IXUSR);
#endif
  EXPECT_EQ(folder.Names(),
            (std::vector<std::string>{"Lumivane.scr", "Show.scr", "a.jpg", "b.jpg"}));
}

TEST(BuilderLayout, OneSlideWithSound) {
  BuildFolder folder;
  const Bytes a = Pattern(1000, 10), sound = Sound(300, 30);
  const std::string pa = folder.Add("a.jpg", a), ps = folder.Add("s.wav", sound);
  RecordingProgress progress;
  ShowBuilder builder(progress);
  ASSERT_FALSE(builder.Compile({{pa, 60, 0x00E74538}}, folder.Request("Show.scr", ps)));

  const Bytes header = {
      0x00,                                            // Reserved
      0x2C, 0x01, 0x00, 0x00,                          // SoundSize 300
      0x00, 0x00,                                      // PhotoHigh 0
      0xE8, 0x03, 0x00, 0x00,                          // size 1000
      0x00, 0x00,                                      // OrderHigh 0
      0x00, 0x00, 0x3C, 0x00, 0x38, 0x45, 0xE7, 0x00,  // photo 0, 60 s, 00E74538
  };
  EXPECT_EQ(ReadFile(folder.dir / "Show.scr"), Concat({folder.runtime, header, sound, a}));
  EXPECT_EQ(progress.statuses,
            (std::vector<std::string>{"Initial global variables...", "Packing program code...",
                                      "Writting wav entry...", "Initial jpg entries...",
                                      "Writting jpg entries...", "Initial order entries...",
                                      "Writing order entries...", "Packing s.wav sound data...",
                                      "Packing a.jpg image data...", "Successfully Compiled."}));
  // The sound's size replaces the range's maximum after the runtime was counted.
  EXPECT_EQ(progress.max, 300u + 1000u);
  EXPECT_EQ(progress.position, 5000u + 300u + 1000u);
}

// Each option the show asks for sets its own bit of Reserved, and nothing else of the show
// changes.
TEST(BuilderLayout, EachOptionSetsItsOwnBitOfReservedAndNothingElse) {
  struct Case {
    const char* name;
    ShowOptions options;
    std::uint8_t reserved;
  };
  const Case cases[] = {
      {"none", {}, 0x00},
      {"fit", {.FitToScreen = true}, 0x01},
      {"fade", {.Fade = true}, 0x02},
      {"shuffle", {.Shuffle = true}, 0x04},
      {"fit and shuffle", {.FitToScreen = true, .Shuffle = true}, 0x05},
      {"fade and shuffle", {.Fade = true, .Shuffle = true}, 0x06},
      {"all three", {true, true, true}, 0x07},
  };
  BuildFolder folder;
  const std::string pa = folder.Add("a.jpg", Pattern(1000, 10));
  const std::string ps = folder.Add("s.wav", Sound(300, 30));
  const auto build = [&](const std::string& name, const ShowOptions& options) {
    BuildRequest request = folder.Request(name, ps);
    request.Options = options;
    RecordingProgress progress;
    ShowBuilder builder(progress);
    EXPECT_FALSE(builder.Compile({{pa}, {pa, 9}}, request));
    return ReadFile(folder.dir / name);
  };
  const Bytes plain = build("Plain.scr", {});
  const std::size_t reserved = folder.runtime.size();
  ASSERT_EQ(plain.size(), reserved + show::HeaderSize(1, 2) + 300 + 1000);
  EXPECT_EQ(plain[reserved], 0x00);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes expected = plain;
    expected[reserved] = c.reserved;
    EXPECT_EQ(build("Options.scr", c.options), expected);
  }
}

// No sound path, one that names nothing, or an empty file: a silent show. A folder or a FIFO is
// refused (BuilderFailure).
TEST(BuilderLayout, EmptyOrMissingSoundMeansNoSound) {
  BuildFolder folder;
  const std::string pa = folder.Add("a.jpg", Pattern(10, 1));
  const std::string empty = folder.Add("empty.wav", {});
  for (const std::string& sound : {std::string(), empty, (folder.dir / "none.wav").string()}) {
    RecordingProgress progress;
    ShowBuilder builder(progress);
    ASSERT_FALSE(builder.Compile({{pa}}, folder.Request("Show.scr", sound))) << sound;
    const Bytes show = ReadFile(folder.dir / "Show.scr");
    EXPECT_EQ(show.size(), 5000u + 21u + 10u) << sound;
    EXPECT_EQ(show[5001] | show[5002] | show[5003] | show[5004], 0) << sound;
    EXPECT_EQ(progress.statuses.size(), 9u) << sound;  // no sound text
  }
}

// Photos, the sound and the show in folders named in any script: the paths reach the file
// system whole (on Windows as UTF-16, an emoji as two units), and the progress names the photo.
TEST(BuilderLayout, FoldersNamedInAnyScript) {
  const std::string folders[] = {"\xE7\x85\xA7\xE7\x89\x87",                     // Chinese "photos"
                                 "Sunrise \xF0\x9F\x8C\x85 \xC3\xA9t\xC3\xA9"};  // an emoji
  for (const std::string& name : folders) {
    SCOPED_TRACE(name);
    BuildFolder folder;
    std::filesystem::create_directory(folder.dir / name);
    const Bytes a = Pattern(1000, 10), sound = Sound(300, 30);
    const std::string photo = "\xE6\xB5\xB7\xE6\xBB\xA9.jpg";  // "beach"
    const std::string pa = folder.Add(name + "/" + photo, a);
    const std::string ps = folder.Add(name + "/s.wav", sound);
    RecordingProgress progress;
    ShowBuilder builder(progress);
    ASSERT_FALSE(builder.Compile({{pa, 60, 0x00E74538}}, folder.Request(name + "/Show.scr", ps)));

    const Bytes payload = Payload({{0, 60, 0x00E74538}}, {a}, sound);
    EXPECT_EQ(ReadFile(folder.dir / (name + "/Show.scr")), Concat({folder.runtime, payload}));
    EXPECT_NE(std::find(progress.statuses.begin(), progress.statuses.end(),
                        "Packing " + photo + " image data..."),
              progress.statuses.end());
  }
}

TEST(BuilderLayout, PhotoIndexesFollowFirstUse) {
  RecordingProgress progress;
  ShowBuilder builder(progress);
  builder.BuildOrder({{"x", 1, 0x10}, {"y", 2, 0x20}, {"x", 3, 0x30}, {"z", 4, 0x40}});
  EXPECT_EQ(builder.FPhotos(), (ShowBuilder::TFPhotos{"x", "y", "z"}));
  EXPECT_EQ(builder.Order(),
            (show::TOrder{{0, 1, 0x10}, {1, 2, 0x20}, {0, 3, 0x30}, {2, 4, 0x40}}));

  builder.BuildOrder({{"same"}, {"same"}, {"same"}});  // rebuilt anew
  EXPECT_EQ(builder.FPhotos(), (ShowBuilder::TFPhotos{"same"}));
  EXPECT_EQ(builder.Order(), (show::TOrder(3, show::OrderEntry{0, kDefaultTime, kDefaultColor})));
}

TEST(BuilderLayout, PathsAreComparedExactly) {
  BuildFolder folder;
  const Bytes a = Pattern(1000, 10);
  const std::string lower = folder.Add("photo.jpg", a), upper = folder.Add("Photo.JPG", a);
  const std::string alias = (folder.dir / "." / "photo.jpg").string();  // same file, other path
  RecordingProgress progress;
  ShowBuilder builder(progress);
  ASSERT_FALSE(builder.Compile({{lower}, {upper}, {alias}, {lower}}, folder.Request()));
  EXPECT_EQ(builder.FPhotos(), (ShowBuilder::TFPhotos{lower, upper, alias}));
  EXPECT_EQ(ReadFile(folder.dir / "Show.scr").size(), 5000 + show::HeaderSize(3, 4) + 3 * a.size());
}

TEST(BuilderLayout, TwoBuildsGiveIdenticalBytes) {
  BuildFolder folder;
  const std::string pa = folder.Add("a.jpg", Pattern(20000, 3));
  const std::string ps = folder.Add("s.wav", Sound(9000, 4));
  const TPOrder slides = {{pa, 7, 0x00123456}, {pa, 9, 0x00654321}};
  for (const char* name : {"One.scr", "Two.scr", "Two.scr"}) {
    RecordingProgress progress;
    ShowBuilder builder(progress);
    ASSERT_FALSE(builder.Compile(slides, folder.Request(name, ps)));
  }
  EXPECT_EQ(ReadFile(folder.dir / "One.scr"), ReadFile(folder.dir / "Two.scr"));
}

// Any name a show can have takes a build: the temporary file's hidden name keeps within the
// folder's longest name, the show's own name cut short where needed (never inside a UTF-8
// character), and goes once the show is in place.
TEST(BuilderLayout, TemporaryNameFitsTheFoldersLongestName) {
  // The longest show name of one character repeated, in bytes of UTF-8.
  const auto longestOf = [](const std::string& character) {
    std::string name;
    while (name.size() + character.size() + 4 <= 255) name += character;
    return name + ".scr";
  };
  const std::string names[] = {"Show.scr",
                               std::string(233, 'n') + ".scr",
                               std::string(234, 'n') + ".scr",
                               std::string(251, 'n') + ".scr",
                               longestOf("\xC3\xA9"),           // é
                               longestOf("\xE7\x85\xA7"),       // a Chinese character
                               longestOf("\xF0\x9F\x8C\x85")};  // an emoji
  for (const std::string& name : names) {
    SCOPED_TRACE(name.size());
    BuildFolder folder;
#ifdef _WIN32
    // Windows takes 255 UTF-16 units, which 255 bytes of UTF-8 never pass.
    const std::size_t longest = 255;
#else
    const std::string dir = folder.dir.path().string();
    const std::size_t longest = static_cast<std::size_t>(::pathconf(dir.c_str(), _PC_NAME_MAX));
#endif
    const TPOrder slides = {{folder.Add("a.jpg", Pattern(1000, 1))}};
    std::vector<std::string> during;  // the folder's names while the show is written
    RecordingProgress progress;
    progress.onStatus = [&](const std::string& text) {
      if (text == "Packing a.jpg image data...") during = folder.Names();
    };
    ShowBuilder builder(progress);
    ASSERT_FALSE(builder.Compile(slides, folder.Request(name)));

    ASSERT_EQ(during.size(), 3u);
    const std::string temporary = during.front();  // "." sorts first
    const std::string tag = ".lvbuild-";
    ASSERT_EQ(temporary.rfind(".", 0), 0u);
    ASSERT_EQ(temporary.find(tag), temporary.size() - tag.size() - 8) << temporary;
    const std::string kept = temporary.substr(1, temporary.size() - 1 - tag.size() - 8);
    EXPECT_LE(temporary.size(), longest);
    EXPECT_EQ(name.rfind(kept, 0), 0u) << temporary;
    if (kept.size() < name.size()) {
      EXPECT_GT(temporary.size() + 2, longest);  // cut no shorter than a whole character
      EXPECT_NE(static_cast<unsigned char>(name[kept.size()]) & 0xC0, 0x80);
    }
    std::vector<std::string> after = {"Lumivane.scr", "a.jpg", name};
    std::sort(after.begin(), after.end());
    EXPECT_EQ(folder.Names(), after);
  }
}

// Copies size bytes of in to out through CopyData; out is put in place only on success.
BuildFailure CopyThrough(ShowBuilder& builder, const std::filesystem::path& in,
                         const std::filesystem::path& out, std::uint64_t size) {
  SourceFile source;
  OutputFile output;
  if (auto error = source.Open(in.string())) return error;
  if (auto error = output.Create(out.string())) return error;
  if (auto error = builder.CopyData(source, output, size)) return error;
  return output.Commit();
}

// CopyData moves through the source in chunks of kChunkSize bytes; the first shorter chunk,
// even an empty one, ends the copy. Each chunk moves the bar and pumps once.
TEST(BuilderCopyData, ChunksAtTheChunkBoundary) {
  constexpr std::uint64_t k = ShowBuilder::kChunkSize;
  struct Case {
    std::size_t size;
    std::vector<std::uint64_t> positions;
  };
  const Case cases[] = {
      {0, {0}}, {k, {k, k}}, {k + 1, {k, k + 1}}, {2 * k + 5, {k, 2 * k, 2 * k + 5}}};
  for (const Case& c : cases) {
    fixtures::TempDir dir;
    const Bytes data = Pattern(c.size, 5);
    fixtures::WriteFile(dir / "in", data);
    RecordingProgress progress;
    ShowBuilder builder(progress);
    ASSERT_FALSE(CopyThrough(builder, dir / "in", dir / "out", c.size)) << c.size;
    EXPECT_EQ(ReadFile(dir / "out"), data) << c.size;
    EXPECT_EQ(progress.positions, c.positions) << c.size;
    EXPECT_EQ(progress.pumps, static_cast<int>(c.positions.size())) << c.size;
  }
}

// Replaces the kernel's copy for the life of the object.
struct KernelCopyScope {
  explicit KernelCopyScope(KernelCopy copy) { SetKernelCopy(copy); }
  ~KernelCopyScope() { SetKernelCopy(nullptr); }
};

ssize_t KernelCopyUpTo(int in, int out, std::size_t size) {
#ifdef _WIN32
  // Windows has no such copy between descriptors: the same bytes through the process.
  std::vector<std::uint8_t> bytes(size);
  const ssize_t got = platform::ReadSome(in, bytes.data(), size);
  return got > 0 ? platform::WriteSome(out, bytes.data(), static_cast<std::size_t>(got)) : got;
#else
  return ::copy_file_range(in, nullptr, out, nullptr, size, 0);
#endif
}

// Where the kernel refuses the copy, or stops short, the rest goes through a buffer: the
// same bytes, the same chunks, whatever point the kernel gave up at.
TEST(BuilderCopyData, FallsBackWhereTheKernelRefuses) {
  struct Case {
    const char* name;
    KernelCopy copy;
  };
  const Case cases[] = {
      {"kernel copy", nullptr},
      {"EXDEV", [](int, int, std::size_t) -> ssize_t { return errno = EXDEV, -1; }},
      {"EINVAL", [](int, int, std::size_t) -> ssize_t { return errno = EINVAL, -1; }},
      {"ENOSYS", [](int, int, std::size_t) -> ssize_t { return errno = ENOSYS, -1; }},
      {"EOPNOTSUPP", [](int, int, std::size_t) -> ssize_t { return errno = EOPNOTSUPP, -1; }},
      {"nothing copied", [](int, int, std::size_t) -> ssize_t { return 0; }},
      {"small pieces",
       [](int in, int out, std::size_t size) {
         return KernelCopyUpTo(in, out, std::min<std::size_t>(size, 100000));
       }},
      {"stops short mid-chunk",
       [](int in, int out, std::size_t size) -> ssize_t {
         if (::lseek(in, 0, SEEK_CUR) >= 1500000) return 0;
         return KernelCopyUpTo(in, out, std::min<std::size_t>(size, 1000000));
       }},
  };
  constexpr std::uint64_t k = ShowBuilder::kChunkSize;
  fixtures::TempDir dir;
  const Bytes data = Pattern(2 * k + 12345, 8);
  fixtures::WriteFile(dir / "in", data);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KernelCopyScope scope(c.copy);
    RecordingProgress progress;
    ShowBuilder builder(progress);
    ASSERT_FALSE(CopyThrough(builder, dir / "in", dir / "out", data.size()));
    EXPECT_EQ(ReadFile(dir / "out"), data);
    EXPECT_EQ(progress.positions, (std::vector<std::uint64_t>{k, 2 * k, data.size()}));
  }
}

// The length recorded in the header rules: a source that has grown is copied up to it, one
// that has shrunk fails the copy and leaves nothing behind.
TEST(BuilderCopyData, CopiesExactlyTheRecordedLength) {
  fixtures::TempDir dir;
  const Bytes data = Pattern(10000, 6);
  fixtures::WriteFile(dir / "in", data);
  RecordingProgress progress;
  ShowBuilder builder(progress);
  ASSERT_FALSE(CopyThrough(builder, dir / "in", dir / "out", 9000));
  EXPECT_EQ(ReadFile(dir / "out"), Bytes(data.begin(), data.begin() + 9000));

  const BuildFailure failure = CopyThrough(builder, dir / "in", dir / "short", 10001);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->File, (dir / "in").string());
  EXPECT_FALSE(std::filesystem::exists(dir / "short"));
}

}  // namespace
}  // namespace lv::testing
