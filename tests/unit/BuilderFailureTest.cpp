// Every way a build can fail leaves the output as it was, no temporary file behind, and one
// error that names the file concerned.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <functional>

#include "BuilderSupport.h"

namespace lv::testing {
namespace {

using fixtures::Bytes;
using fixtures::ReadFile;

// Lowers the largest file this process may write, with SIGXFSZ ignored so a write past it
// fails with EFBIG instead of ending the process; restores both on destruction.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

struct Arranged {
  BuildFolder& folder;
  TPOrder slides;
  BuildRequest request;
  RecordingProgress progress;
};

struct FailureCase {
  const char* name;
  std::function<void(Arranged&)> arrange;
  std::function<std::string(Arranged&)> file;  // the file the error must name
  bool cancelled = false;
};

std::string Output(Arranged& s) {
  return s.request.OutputFile;
}

TEST(BuilderFailure, OutputUntouchedAndNoTemporaryFileLeft) {
  const FailureCase cases[] = {
      {"no slides", [](Arranged& s) { s.slides.clear(); }, Output},
      {"runtime file missing",
       [](Arranged& s) { s.request.RuntimeFile = (s.folder.dir / "gone.scr").string(); },
       [](Arranged& s) { return s.request.RuntimeFile; }},
      {"runtime file is a folder",
       [](Arranged& s) { s.request.RuntimeFile = s.folder.dir.path().string(); },
       [](Arranged& s) { return s.request.RuntimeFile; }},
      {"photo missing",
       [](Arranged& s) { s.slides.push_back({(s.folder.dir / "gone.jpg").string()}); },
       [](Arranged& s) { return (s.folder.dir / "gone.jpg").string(); }},
      {"photo shrinks during the build",
       [](Arranged& s) {
         s.progress.onStatus = [&s](const std::string& text) {
           if (text == "Packing b.jpg image data...")
             std::filesystem::resize_file(s.folder.dir / "b.jpg", 10);
         };
       },
       [](Arranged& s) { return (s.folder.dir / "b.jpg").string(); }},
      {"too many slides",
       [](Arranged& s) { s.slides.assign(show::kMaxOrderEntries + 1, s.slides.front()); }, Output},
      {"show file would reach 2 GiB",
       [](Arranged& s) {
         // Sparse: takes no disk space, and the build refuses it before reading a byte.
         const auto big = s.folder.dir / "big.jpg";
         fixtures::WriteFile(big, {});
         const std::uint64_t rest = 5000 + show::HeaderSize(3, 3) + 1000 + 2000;
         std::filesystem::resize_file(big, show::kShowFileSizeLimit - rest);
         s.slides.push_back({big.string()});
       },
       Output},
      {"output folder missing",
       [](Arranged& s) { s.request.OutputFile = (s.folder.dir / "none" / "Show.scr").string(); },
       Output},
      {"output is a folder",
       [](Arranged& s) {
         std::filesystem::remove(s.request.OutputFile);
         std::filesystem::create_directory(s.request.OutputFile);
       },
       Output},
      {"cancelled at a chunk", [](Arranged& s) { s.progress.cancelAfterPumps = 1; }, Output, true},
      {"cancelled at a status",
       [](Arranged& s) {
         s.progress.onStatus = [&s](const std::string& text) {
           if (text == "Writing order entries...") s.progress.cancelAfterPumps = 0;
         };
       },
       Output, true},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    BuildFolder folder;
    const Bytes previous = Pattern(77, 9);
    folder.Add("Show.scr", previous);
    Arranged s{folder,
               {{folder.Add("a.jpg", Pattern(1000, 1))}, {folder.Add("b.jpg", Pattern(2000, 2))}},
               folder.Request(),
               {}};
    c.arrange(s);
    const std::vector<std::string> before = folder.Names();
    ShowBuilder builder(s.progress);
    const BuildFailure failure = builder.Compile(s.slides, s.request);

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->File, c.file(s));
    EXPECT_EQ(failure->Text().find(c.file(s)), 0u);
    EXPECT_FALSE(failure->Reason.empty());
    EXPECT_EQ(failure->Cancelled, c.cancelled);
    EXPECT_EQ(folder.Names(), before);
    if (std::filesystem::is_regular_file(folder.dir / "Show.scr")) {
      EXPECT_EQ(ReadFile(folder.dir / "Show.scr"), previous);
    }
    EXPECT_NE(s.progress.statuses.back(), "Successfully Compiled.");
  }
}

TEST(BuilderFailure, WriteFailureKeepsThePreviousShow) {
  BuildFolder folder;
  const Bytes previous = Pattern(77, 9);
  folder.Add("Show.scr", previous);
  const TPOrder slides = {{folder.Add("a.jpg", Pattern(100000, 1))}};
  const std::vector<std::string> before = folder.Names();
  RecordingProgress progress;
  ShowBuilder builder(progress);
  BuildFailure failure;
  {
    FileSizeLimit limit(50000);
    failure = builder.Compile(slides, folder.Request());
  }
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->File, (folder.dir / "Show.scr").string());
  EXPECT_EQ(failure->Reason, std::strerror(EFBIG));
  EXPECT_EQ(folder.Names(), before);
  EXPECT_EQ(ReadFile(folder.dir / "Show.scr"), previous);
}

// A photo that grows after its length went into the header is copied up to that length.
TEST(BuilderFailure, PhotoThatGrowsIsCopiedUpToItsRecordedLength) {
  BuildFolder folder;
  const Bytes a = Pattern(1000, 1);
  const std::string pa = folder.Add("a.jpg", a);
  RecordingProgress progress;
  progress.onStatus = [&](const std::string& text) {
    if (text == "Writing order entries...") fixtures::WriteFile(pa, Pattern(3000, 1));
  };
  ShowBuilder builder(progress);
  ASSERT_FALSE(builder.Compile({{pa}}, folder.Request()));
  const Bytes show = ReadFile(folder.dir / "Show.scr");
  ASSERT_EQ(show.size(), 5000 + show::HeaderSize(1, 1) + 1000);
  EXPECT_EQ(Bytes(show.end() - 1000, show.end()), a);
}

}  // namespace
}  // namespace lv::testing
