// Every way a build can fail leaves the output as it was, no temporary file behind, and one
// error that names the file concerned.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <memory>

#include "platform/Files.h"
#include "tests/unit/BuilderSupport.h"

namespace lv::testing {
namespace {

using fixtures::Bytes;
using fixtures::ReadFile;

#ifndef _WIN32
// Lowers the largest file this process may write, with SIGXFSZ ignored so a write past it
// fails with EFBIG instead of ending the process; restores both on destruction.
class FileSizeLimit {
 public:
  // The order matters: SIGXFSZ is ignored before the limit drops, so no write can meet the lowered
  // limit while the signal would still end the process.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved_;
    // Lowers only the soft limit. The hard limit stays as saved, because a process without
    // privileges could not raise it again and the destructor could then not restore the old
    // values.
    lowered.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    // Comes after the limit is back, the reverse of the constructor, so the old handler is never
    // in force together with the lowered limit.
    std::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};
#endif

// What one case works on. It is filled in member order by a braced list, and arrange then edits it
// in place. Callbacks stored in progress may hold a reference to this same object, so it must not
// be copied or moved once arrange has run.
struct Arranged {
  BuildFolder& folder;
  TPOrder slides;
  BuildRequest request;
  RecordingProgress progress;
};

// One row of the table. arrange runs before the build, while file is called only afterwards, so it
// sees the paths that arrange set. An empty reason matches any text, since every string begins
// with the empty string; the separate check for a non-empty reason still applies.
struct FailureCase {
  const char* name;
  std::function<void(Arranged&)> arrange;
  std::function<std::string(Arranged&)> file;  // the file the error must name
  std::string reason = {};                     // what the error must begin with
  bool cancelled = false;
};

// Reads the request when called, not when the table is built, so a case that redirects OutputFile
// gets the new path.
std::string Output(Arranged& s) {
  return s.request.OutputFile;
}

std::string Runtime(Arranged& s) {
  return s.request.RuntimeFile;
}

// A slide of a new photo made by make at path, whose error the case expects.
std::function<void(Arranged&)> AddPhoto(const char* name,
                                        std::function<void(const std::string&)> make) {
  // Captures by value because the returned function runs after AddPhoto has returned. name is
  // copied as a pointer only, so it must point to text that lives on, such as a string literal.
  return [=](Arranged& s) {
    const std::string path = (s.folder.dir / name).string();
    make(path);
    s.slides.push_back({path});
  };
}
std::function<std::string(Arranged&)> InFolder(const char* name) {
  return [=](Arranged& s) { return (s.folder.dir / name).string(); };
}

// A device, which no build reads as a file; FIFOs are Linux's only.
#ifdef _WIN32
constexpr const char* kDevice = "NUL";
#else
constexpr const char* kDevice = "/dev/zero";

void MakeFifo(const std::string& path) {
  // A failed assertion here returns from MakeFifo alone; the caller carries on, with the failure
  // recorded. mkfifo also fails when the path exists, so cases that turn a file into a FIFO remove
  // the file first.
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
}
#endif

void MakeFolder(const std::string& path) {
  std::filesystem::create_directory(path);
}

TEST(BuilderFailure, OutputUntouchedAndNoTemporaryFileLeft) {
  const FailureCase cases[] = {
      {"no slides", [](Arranged& s) { s.slides.clear(); }, Output},
      {"runtime file missing",
       [](Arranged& s) { s.request.RuntimeFile = (s.folder.dir / "gone.scr").string(); }, Runtime,
       "the runtime file is missing"},
      {"runtime file is a folder",
       [](Arranged& s) { s.request.RuntimeFile = s.folder.dir.path().string(); }, Runtime,
       "the runtime file is a folder, not a file"},
#ifndef _WIN32
      {"runtime file is a FIFO",
       [](Arranged& s) {
         s.request.RuntimeFile = (s.folder.dir / "fifo.scr").string();
         MakeFifo(s.request.RuntimeFile);
       },
       Runtime, "the runtime file is not a regular file"},
#endif
      {"photo missing",
       [](Arranged& s) { s.slides.push_back({(s.folder.dir / "gone.jpg").string()}); },
       InFolder("gone.jpg"), "the photo is missing"},
      {"photo is a folder", AddPhoto("folder.jpg", MakeFolder), InFolder("folder.jpg"),
       "the photo is a folder, not a file"},
#ifndef _WIN32
      {"photo is a FIFO (the build does not wait for a writer)", AddPhoto("fifo.jpg", MakeFifo),
       InFolder("fifo.jpg"), "the photo is not a regular file"},
#endif
      {"photo shrinks during the build",
       [](Arranged& s) {
         // The photo must have its full 2000 bytes when its length is recorded, so it is cut to 10
         // only when the builder announces the packing of its data, which comes after the header
         // entries.
         s.progress.onStatus = [&s](const std::string& text) {
           if (text == "Packing b.jpg image data...")
             std::filesystem::resize_file(s.folder.dir / "b.jpg", 10);
         };
       },
       InFolder("b.jpg"), "the file became shorter during the build"},
#ifndef _WIN32
      {"photo replaced by a FIFO during the build",
       [](Arranged& s) {
         s.progress.onStatus = [&s](const std::string& text) {
           // The callback runs for every status text; only the one for b.jpg may trigger the swap.
           if (text != "Packing b.jpg image data...") return;
           std::filesystem::remove(s.folder.dir / "b.jpg");
           MakeFifo((s.folder.dir / "b.jpg").string());
         };
       },
       InFolder("b.jpg"), "the file is no longer a regular file"},
#endif
      {"too many slides",
       [](Arranged& s) { s.slides.assign(show::kMaxOrderEntries + 1, s.slides.front()); }, Output},
      {"show file would reach 2 GiB",
       [](Arranged& s) {
         // Sparse: takes no disk space, and the build refuses it before reading a byte.
         const auto big = s.folder.dir / "big.jpg";
         fixtures::WriteFile(big, {});
         // Everything in the show except big.jpg: the 5000-byte runtime, the header for three
         // photos and three slides (45 bytes), a.jpg and b.jpg. That makes 8045, so a big.jpg of
         // the limit less 8045 brings the show to exactly kShowFileSizeLimit, and the case checks
         // that the limit itself is already refused.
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
         // Each case starts with a previous Show.scr, which has to go before a folder can take its
         // name.
         std::filesystem::remove(s.request.OutputFile);
         MakeFolder(s.request.OutputFile);
       },
       Output, "the output is a folder, not a file"},
#ifndef _WIN32
      {"output is a FIFO",
       [](Arranged& s) {
         std::filesystem::remove(s.request.OutputFile);
         MakeFifo(s.request.OutputFile);
       },
       Output, "the output is not a regular file"},
      {"output is a loop of symbolic links (the links stay)",
       [](Arranged& s) {
         std::filesystem::remove(s.request.OutputFile);
         // The two links point at each other: Show.scr to b.scr and b.scr back to Show.scr. The
         // targets are relative, so they resolve within the test folder.
         std::filesystem::create_symlink("b.scr", s.request.OutputFile);
         std::filesystem::create_symlink("Show.scr", s.folder.dir / "b.scr");
       },
       Output, "the output cannot be resolved: "},
#endif
      {"output is a photo", [](Arranged& s) { s.request.OutputFile = s.slides.back().ImageFile; },
       Output, "the output is the same file as the photo "},
      {"output is a hard link to a photo",
       [](Arranged& s) {
         s.request.OutputFile = (s.folder.dir / "link.scr").string();
         // The two paths differ but lead to one file, so comparing path text would not catch this;
         // the builder has to recognise the file itself.
         std::filesystem::create_hard_link(s.slides.back().ImageFile, s.request.OutputFile);
       },
       Output, "the output is the same file as the photo "},
      {"output is the runtime file",
       [](Arranged& s) { s.request.OutputFile = s.request.RuntimeFile; }, Output,
       "the output is the same file as the runtime file "},
      {"output is the sound",
       [](Arranged& s) {
         s.request.SoundFile = s.folder.Add("s.wav", Sound(300, 3));
         s.request.OutputFile = s.request.SoundFile;
       },
       Output, "the output is the same file as the sound "},
      {"sound is a folder", [](Arranged& s) { s.request.SoundFile = s.folder.dir.path().string(); },
       [](Arranged& s) { return s.request.SoundFile; }, "the sound is a folder, not a file"},
#ifndef _WIN32
      {"sound is a FIFO (the build does not wait for a writer)",
       [](Arranged& s) {
         s.request.SoundFile = (s.folder.dir / "fifo.wav").string();
         MakeFifo(s.request.SoundFile);
       },
       InFolder("fifo.wav"), "the sound is not a regular file"},
#endif
      {"sound is a device", [](Arranged& s) { s.request.SoundFile = kDevice; },
       [](Arranged&) { return std::string(kDevice); }, "the sound is not a regular file"},
      {"cancelled at a chunk", [](Arranged& s) { s.progress.cancelAfterPumps = 1; }, Output, "",
       true},
      {"cancelled at a status",
       [](Arranged& s) {
         s.progress.onStatus = [&s](const std::string& text) {
           if (text == "Writing order entries...") s.progress.cancelAfterPumps = 0;
         };
       },
       Output, "", true},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so nothing one case removes, replaces or links can affect the
    // next.
    BuildFolder folder;
    const Bytes previous = Pattern(77, 9);
    folder.Add("Show.scr", previous);
    Arranged s{folder,
               {{folder.Add("a.jpg", Pattern(1000, 1))}, {folder.Add("b.jpg", Pattern(2000, 2))}},
               folder.Request(),
               {}};
    c.arrange(s);
    // Every file is left as it was, but an input the case changes on purpose.
    const auto others = [&] {
      auto contents = folder.Contents();
      // Empty when the error names the output, in which case nothing is left out and the old
      // output is compared too. Otherwise it is the input at fault: when b.jpg shrinks from 2000
      // bytes to 10, b.jpg is dropped from both snapshots while a.jpg, the runtime and Show.scr
      // are still compared. The test for an empty string below is needed because every path begins
      // with one.
      const std::string changed = c.file(s) == s.request.OutputFile ? "" : c.file(s);
      std::erase_if(contents, [&](const auto& entry) {
        return (folder.dir / entry.first).string().rfind(changed, 0) == 0 && !changed.empty();
      });
      return contents;
    };
    // Taken after arrange, so the files a case adds count as already there, and a temporary file
    // left by the build would show up as an extra entry.
    const auto before = others();
    ShowBuilder builder(s.progress);
    const BuildFailure failure = builder.Compile(s.slides, s.request);

    // Must stop the test here, since the checks below read through failure, which is empty after a
    // successful build.
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->File, c.file(s));
    EXPECT_EQ(failure->Text().find(c.file(s)), 0u);
    EXPECT_FALSE(failure->Reason.empty());
    // rfind with position 0 can match only at the start, so this is a "begins with" check. It
    // leaves room for details after the fixed words, such as the name of the photo.
    EXPECT_EQ(failure->Reason.rfind(c.reason, 0), 0u) << failure->Reason;
    EXPECT_EQ(failure->Cancelled, c.cancelled);
    EXPECT_EQ(others(), before);
    EXPECT_NE(s.progress.statuses.back(), "Successfully Compiled.");
  }
}

// A sound the runtimes cannot play is refused, naming it, before anything is written; a
// playable one is stored byte for byte.
TEST(BuilderFailure, OnlyASoundBothRuntimesPlayIsStored) {
  for (const fixtures::CraftedWav& wav : fixtures::CraftedWavs()) {
    SCOPED_TRACE(wav.Name);
    BuildFolder folder;
    const Bytes previous = Pattern(77, 9), photo = Pattern(1000, 1);
    folder.Add("Show.scr", previous);
    const std::string sound = folder.Add("s.wav", wav.Image);
    // Taken before a.jpg exists, because the photo is added inside the Compile call. That is why
    // the refused branch drops a.jpg from its second snapshot.
    const auto before = folder.Contents();
    RecordingProgress progress;
    ShowBuilder builder(progress);
    const BuildFailure failure =
        builder.Compile({{folder.Add("a.jpg", photo)}}, folder.Request("Show.scr", sound));
    if (wav.Playable) {
      ASSERT_FALSE(failure) << failure->Text();
      const Bytes show = ReadFile(folder.dir / "Show.scr");
      // The sound lies between header and photos. With one photo and one slide the header takes 21
      // bytes, so the sound starts at 5021 and ends 1000 bytes before the end of the show, where
      // the only photo begins.
      const std::size_t soundAt = 5000 + show::HeaderSize(1, 1);
      ASSERT_EQ(show.size(), soundAt + wav.Image.size() + photo.size());
      EXPECT_EQ(Bytes(show.begin() + soundAt, show.end() - 1000), wav.Image);
      continue;
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->File, sound);
    EXPECT_EQ(failure->Reason.rfind("the sound is not a WAV file the show can play: it", 0), 0u)
        << failure->Reason;
    auto after = folder.Contents();
    std::erase_if(after, [](const auto& entry) { return entry.first == "a.jpg"; });
    EXPECT_EQ(after, before);
    // The first status alone: the refusal comes before the builder reports packing the program
    // code.
    EXPECT_EQ(progress.statuses, (std::vector<std::string>{"Initial global variables..."}));
  }
}

// The progress that a stop request reaches while the show is synced.
RecordingProgress* stopDuringSync = nullptr;
// Stands in for the disk sync. It is a plain function with no room for context, so it finds its
// progress through stopDuringSync. The real sync still runs and its result is returned, so the
// stop request is the only failure added.
int SyncAndAskToStop(int fd) {
  stopDuringSync->cancelAfterPumps = 0;
  return platform::SyncFile(fd);
}

// Asks progress to stop while the finished show goes to the disk, for the life of the object.
struct StopDuringSync {
  explicit StopDuringSync(RecordingProgress& progress) {
    stopDuringSync = &progress;
    SetDiskSync(SyncAndAskToStop);
  }
  // Without this, a later build would call SyncAndAskToStop and write through a pointer to a
  // progress that may no longer exist.
  ~StopDuringSync() { SetDiskSync(nullptr); }
};

// A write that fails half-way, and a stop asked for while the finished show goes to the disk,
// keep the previous show.
TEST(BuilderFailure, LateFailuresKeepThePreviousShow) {
  // The shared_ptr<void> lets unrelated scope types share one table: make_shared remembers the
  // real type, so its destructor still runs and undoes the setup.
  struct Case {
    const char* name;
    // What happens to the build, for as long as the object lives.
    std::function<std::shared_ptr<void>(RecordingProgress&)> during;
    std::string reason;
    bool cancelled = false;
  };
  const Case cases[] = {
#ifndef _WIN32
      {"file size limit", [](RecordingProgress&) { return std::make_shared<FileSizeLimit>(50000); },
       std::strerror(EFBIG)},
#endif
      {"stop during the sync",
       [](RecordingProgress& progress) { return std::make_shared<StopDuringSync>(progress); },
       "the build was cancelled", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildFolder folder;
    const Bytes previous = Pattern(77, 9);
    folder.Add("Show.scr", previous);
    // Large enough to cross the 50000-byte limit midway: runtime and header take 5021 bytes, so
    // the write fails inside the photo data, with part of the show already written.
    const TPOrder slides = {{folder.Add("a.jpg", Pattern(100000, 1))}};
    const std::vector<std::string> before = folder.Names();
    RecordingProgress progress;
    ShowBuilder builder(progress);
    BuildFailure failure;
    {
      // The inner block ends the scope before the checks, so the file size limit and the sync hook
      // are gone when results are read and reported.
      const auto scope = c.during(progress);
      failure = builder.Compile(slides, folder.Request());
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->File, (folder.dir / "Show.scr").string());
    EXPECT_EQ(failure->Reason, c.reason);
    EXPECT_EQ(failure->Cancelled, c.cancelled);
    EXPECT_EQ(folder.Names(), before);
    EXPECT_EQ(ReadFile(folder.dir / "Show.scr"), previous);
    EXPECT_NE(progress.statuses.back(), "Successfully Compiled.");
  }
}

// A photo that grows after its length went into the header is copied up to that length.
TEST(BuilderFailure, PhotoThatGrowsIsCopiedUpToItsRecordedLength) {
  BuildFolder folder;
  const Bytes a = Pattern(1000, 1);
  const std::string pa = folder.Add("a.jpg", a);
  RecordingProgress progress;
  progress.onStatus = [&](const std::string& text) {
    // By this status the photo's length of 1000 is already in the header. The longer file uses the
    // same seed, and the final check relies on its first 1000 bytes being equal to a.
    if (text == "Writing order entries...") fixtures::WriteFile(pa, Pattern(3000, 1));
  };
  ShowBuilder builder(progress);
  ASSERT_FALSE(builder.Compile({{pa}}, folder.Request()));
  const Bytes show = ReadFile(folder.dir / "Show.scr");
  // 5000 + 21 + 1000 = 6021 bytes; the 2000 bytes the photo gained must not appear.
  ASSERT_EQ(show.size(), 5000 + show::HeaderSize(1, 1) + 1000);
  EXPECT_EQ(Bytes(show.end() - 1000, show.end()), a);
}

}  // namespace
}  // namespace lv::testing
