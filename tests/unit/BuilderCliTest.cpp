// lvbuild's exits: a show equal to the builder's own for the same inputs, and one line that
// names the file and the reason for every error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>

#include "LumivaneVersion.h"
#include "builder/SlideArgs.h"
#include "builder/TerminalText.h"
#include "tests/support/Process.h"
#include "tests/unit/BuilderSupport.h"

namespace lv::testing {
namespace {

using fixtures::Bytes;
using fixtures::ReadFile;

// Runs program (lvbuild or a copy of it) with args; see Run.
Outcome RunProgram(const std::string& program, std::vector<std::string> args,
                   const std::filesystem::path& dir, const std::string& input = {}) {
  args.insert(args.begin(), program);
  return Run(args, dir, input);
}

// Replaces every "@" in text by folder.
std::string Expand(std::string text, const std::string& folder) {
  for (auto at = text.find('@'); at != std::string::npos; at = text.find('@', at + folder.size()))
    text.replace(at, 1, folder);
  return text;
}

// Whatever way the slides, the target and the show's options are given, lvbuild writes the
// show the wizard's builder writes for the same choices, with the same status texts.
TEST(BuilderCli, BuildsTheSameShowAsTheWizardsBuilder) {
  struct Case {
    const char* name;
    std::vector<std::string> args;  // "@" stands for the folder
    TPOrder slides;                 // what the wizard would hold; "@" as in args
    std::string runtime = "@/Lumivane.scr";
    ShowOptions options = {};
    std::string input = {};  // standard input; "@" as in args
    bool ownCopy = false;    // run a copy of lvbuild placed in the folder
  };
  // A photo whose name ends like ":10" can only be given in a list.
  const std::string list = "@/c:10\t9\t0A0B0C\r\n\n@/b:1.jpg\n@/a.jpg\t3\n";
  const Case cases[] = {
      {"arguments",
       {"-o", "@/Cli.scr", "--sound", "@/s.wav", "--runtime", "@/Lumivane.scr", "@/a.jpg:5:0A0B0C",
        "@/b:1.jpg", "@/a.jpg:65535:ffffff"},
       {{"@/a.jpg", 5, 0x000C0B0A}, {"@/b:1.jpg"}, {"@/a.jpg", 65535, 0x00FFFFFF}}},
      {"fit",
       {"-o", "@/Cli.scr", "--runtime", "@/Lumivane.scr", "--fit", "@/a.jpg"},
       {{"@/a.jpg"}},
       "@/Lumivane.scr",
       {.FitToScreen = true}},
      {"fade",
       {"-o", "@/Cli.scr", "--runtime", "@/Lumivane.scr", "--fade", "@/a.jpg"},
       {{"@/a.jpg"}},
       "@/Lumivane.scr",
       {.Fade = true}},
      {"shuffle",
       {"-o", "@/Cli.scr", "--runtime", "@/Lumivane.scr", "--shuffle", "@/a.jpg"},
       {{"@/a.jpg"}},
       "@/Lumivane.scr",
       {.Shuffle = true}},
      {"all options, among the photos and given twice",
       {"-o", "@/Cli.scr", "--shuffle", "--runtime", "@/Lumivane.scr", "@/a.jpg", "--fade", "--fit",
        "@/b:1.jpg", "--shuffle"},
       {{"@/a.jpg"}, {"@/b:1.jpg"}},
       "@/Lumivane.scr",
       {true, true, true}},
      {"list file among arguments",
       {"-o", "@/Cli.scr", "--runtime", "@/Lumivane.scr", "@/a.jpg:7", "--slides", "@/list.txt",
        "--", "@/b:1.jpg:8"},
       {{"@/a.jpg", 7},
        {"@/c:10", 9, 0x000C0B0A},
        {"@/b:1.jpg"},
        {"@/a.jpg", 3},
        {"@/b:1.jpg", 8}}},
      {"list on standard input",
       {"-o", "@/Cli.scr", "--runtime", "@/Lumivane.scr", "--slides", "-"},
       {{"@/c:10", 9, 0x000C0B0A}, {"@/b:1.jpg"}, {"@/a.jpg", 3}},
       "@/Lumivane.scr",
       {},
       list},
      {"a list that starts with a byte-order mark",
       {"-o", "@/Cli.scr", "--runtime", "@/Lumivane.scr", "--slides", "-"},
       {{"@/c:10", 9, 0x000C0B0A}, {"@/b:1.jpg"}, {"@/a.jpg", 3}},
       "@/Lumivane.scr",
       {},
       std::string(kByteOrderMark) + list},
      // Relative photos: from the folder of a list in another folder than the current one,
      // from the current folder for a list on standard input.
      {"relative photos from the list's folder",
       {"-o", "@/Cli.scr", "--runtime", "@/Lumivane.scr", "--slides", "@/lists/relative.txt"},
       {{"@/lists/../a.jpg", 3}, {"@/lists/../c:10"}}},
      {"relative photos on standard input from the current folder",
       {"-o", "@/Cli.scr", "--runtime", "@/Lumivane.scr", "--slides", "-"},
       {{"@/a.jpg", 3}},
       "@/Lumivane.scr",
       {},
       "a.jpg\t3\n"},
      // A TAB in a name is shown escaped in the status texts.
      {"a TAB in a photo's name",
       {"-o", "@/Cli.scr", "--runtime", "@/Lumivane.scr", "@/t\tab.jpg"},
       {{"@/t\tab.jpg"}}},
      {"windows target",
       {"-o", "@/Cli.scr", "--target", "windows", "@/a.jpg"},
       {{"@/a.jpg"}},
       "@/Lumivane-win64.scr",
       {},
       {},
       true},
      {"linux target",
       {"-o", "@/Cli.scr", "--target", "linux", "@/a.jpg"},
       {{"@/a.jpg"}},
       "@/Lumivane.scr",
       {},
       {},
       true},
      {"the runtime given wins over the target",
       {"-o", "@/Cli.scr", "--target", "windows", "--runtime", "@/Lumivane.scr", "@/a.jpg"},
       {{"@/a.jpg"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildFolder folder;
    const std::string dir = folder.dir.path().string();
    folder.Add("a.jpg", Pattern(3000, 1));
    folder.Add("b:1.jpg", Pattern(9000, 2));  // colons in the names
    folder.Add("c:10", Pattern(400, 5));
    folder.Add("s.wav", Sound(500, 3));
    folder.Add("Lumivane-win64.scr", Pattern(7000, 4));
    const std::string listText = Expand(list, dir);
    folder.Add("list.txt", Bytes(listText.begin(), listText.end()));
    std::filesystem::create_directory(folder.dir / "lists");
    folder.Add("lists/relative.txt", {'.', '.', '/', 'a', '.', 'j', 'p', 'g', '\t', '3', '\n', '.',
                                      '.', '/', 'c', ':', '1', '0', '\n'});
    folder.Add("t\tab.jpg", Pattern(300, 6));
    std::string program = LVBUILD_PATH;
    if (c.ownCopy) {
      program = dir + "/lvbuild";
      std::filesystem::copy_file(LVBUILD_PATH, program);
    }

    TPOrder slides = c.slides;
    for (auto& slide : slides) slide.ImageFile = Expand(slide.ImageFile, dir);
    BuildRequest request{Expand(c.runtime, dir), {}, dir + "/Core.scr", c.options};
    if (std::find(c.args.begin(), c.args.end(), "--sound") != c.args.end()) {
      request.SoundFile = dir + "/s.wav";
    }
    RecordingProgress progress;
    ShowBuilder builder(progress);
    ASSERT_FALSE(builder.Compile(slides, request));

    std::vector<std::string> args;
    for (const auto& arg : c.args) args.push_back(Expand(arg, dir));
    // lvbuild runs in the folder, which holds the photos but not the list of relative ones.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.dir.path());
    const Outcome run = RunProgram(program, args, folder.dir.path(), Expand(c.input, dir));
    std::filesystem::current_path(previous);
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(ReadFile(folder.dir / "Cli.scr"), ReadFile(folder.dir / "Core.scr"));
    std::string expected;
    for (const auto& status : progress.statuses) expected += TerminalText(status) + "\n";
    EXPECT_EQ(run.err, expected);
  }
}

// A Windows show is its runtime followed by the very bytes a show for this desktop has after
// its own runtime.
TEST(BuilderCli, WindowsAndLinuxShowsDifferOnlyInTheirRuntimes) {
  BuildFolder folder;
  const std::string dir = folder.dir.path().string();
  const Bytes windows = Pattern(7000, 4);
  folder.Add("Lumivane-win64.scr", windows);
  const std::string a = folder.Add("a.jpg", Pattern(3000, 1));
  const std::string b = folder.Add("b.jpg", Pattern(2000, 2));
  const std::string s = folder.Add("s.wav", Sound(500, 3));
  const std::string program = dir + "/lvbuild";
  std::filesystem::copy_file(LVBUILD_PATH, program);
  for (const char* target : {"linux", "windows"}) {
    const Outcome run = RunProgram(program,
                                   {"-o", dir + "/" + target + ".scr", "--target", target,
                                    "--sound", s, a + ":5:102030", b, a},
                                   folder.dir.path());
    ASSERT_EQ(run.exit, 0) << run.err;
  }
  const Bytes linuxShow = ReadFile(folder.dir / "linux.scr");
  const Bytes windowsShow = ReadFile(folder.dir / "windows.scr");
  ASSERT_GT(linuxShow.size(), folder.runtime.size());
  ASSERT_GT(windowsShow.size(), windows.size());
  EXPECT_EQ(Bytes(linuxShow.begin(), linuxShow.begin() + 5000), folder.runtime);
  EXPECT_EQ(Bytes(windowsShow.begin(), windowsShow.begin() + 7000), windows);
  EXPECT_EQ(Bytes(linuxShow.begin() + 5000, linuxShow.end()),
            Bytes(windowsShow.begin() + 7000, windowsShow.end()));
}

// Without --runtime, lvbuild copies Lumivane.scr from its own folder.
TEST(BuilderCli, TakesTheRuntimeFromItsOwnFolder) {
  BuildFolder folder;
  const std::string program = (folder.dir / "lvbuild").string();
  std::filesystem::copy_file(LVBUILD_PATH, program);
  const std::string a = folder.Add("a.jpg", Pattern(100, 1));
  const Outcome run =
      RunProgram(program, {"-o", (folder.dir / "Show.scr").string(), a}, folder.dir.path());
  EXPECT_EQ(run.exit, 0) << run.err;
  const Bytes show = ReadFile(folder.dir / "Show.scr");
  ASSERT_EQ(show.size(), folder.runtime.size() + show::HeaderSize(1, 1) + 100);
  EXPECT_EQ(Bytes(show.begin(), show.begin() + 5000), folder.runtime);
}

TEST(BuilderCli, ErrorsExitNonZeroWithOneLineNamingTheFileAndTheReason) {
  struct Case {
    std::vector<std::string> args;  // "@" stands for the folder
    int exit;
    std::string lastLine;  // prefix of stderr's last line
    std::function<void(const std::string& folder)> arrange = {};
    bool ownCopy = false;  // run a copy of lvbuild placed in the folder
  };
  const auto fifo = [](const char* name) {
    return [=](const std::string& folder) { ::mkfifo((folder + "/" + name).c_str(), 0600); };
  };
  const auto list = [](std::string text) {
    return [=](const std::string& folder) {
      const std::string expanded = Expand(text, folder);
      fixtures::WriteFile(folder + "/list.txt", Bytes(expanded.begin(), expanded.end()));
    };
  };
  const Case cases[] = {
      {{"-o", "@/Show.scr", "--runtime", "@/Lumivane.scr", "@/gone.jpg"},
       1,
       "lvbuild: @/gone.jpg: the photo is missing"},
      {{"-o", "@/Show.scr", "--runtime", "@/gone.scr", "@/a.jpg"}, 1, "lvbuild: @/gone.scr: "},
      // Control characters in names are shown escaped, so the error stays one line.
      {{"-o", "@/Show.scr", "--runtime", "@/Lumivane.scr", "@/new\nline\x1b[2J\x7f.jpg"},
       1,
       "lvbuild: @/new\\nline\\x1b[2J\\x7f.jpg: the photo is missing"},
      {{"-o", "@/Show.scr", "--bo\tgus\r"}, 2, "lvbuild: unknown option --bo\\tgus\\r (see"},
      {{"-o", "@/none/Show.scr", "--runtime", "@/Lumivane.scr", "@/a.jpg"},
       1,
       "lvbuild: @/none/Show.scr: "},
      {{"@/a.jpg"}, 2, "lvbuild: no output file"},
      {{"-o", "@/Show.scr"}, 2, "lvbuild: no photos"},
      {{"-o", "@/Show.scr", "@/a.jpg:0"}, 2, "lvbuild: @/a.jpg:0: "},
      {{"-o", "@/Show.scr", "@/a.jpg:65536"}, 2, "lvbuild: @/a.jpg:65536: "},
      {{"-o", "@/Show.scr", "--bogus", "@/a.jpg"}, 2, "lvbuild: unknown option --bogus"},
      {{"-o"}, 2, "lvbuild: -o needs a file"},
      // The output must not be an input, nor anything but a regular file.
      {{"-o", "@/a.jpg", "--runtime", "@/Lumivane.scr", "@/a.jpg:1", "@/b.jpg:1"},
       1,
       "lvbuild: @/a.jpg: the output is the same file as the photo @/a.jpg"},
      {{"-o", "@/Lumivane.scr", "--runtime", "@/Lumivane.scr", "@/a.jpg"},
       1,
       "lvbuild: @/Lumivane.scr: the output is the same file as the runtime file"},
      {{"-o", "@/Lumivane.scr", "@/a.jpg"},
       1,
       "lvbuild: @/Lumivane.scr: the output is the same file as the runtime file",
       {},
       true},
      {{"-o", "@/s.wav", "--sound", "@/s.wav", "--runtime", "@/Lumivane.scr", "@/a.jpg"},
       1,
       "lvbuild: @/s.wav: the output is the same file as the sound"},
      {{"-o", "@/fifo.scr", "--runtime", "@/Lumivane.scr", "@/a.jpg"},
       1,
       "lvbuild: @/fifo.scr: the output is not a regular file",
       fifo("fifo.scr")},
      // A FIFO photo is refused at once, never waited on; a folder is called one.
      {{"-o", "@/Show.scr", "--runtime", "@/Lumivane.scr", "@/fifo.jpg"},
       1,
       "lvbuild: @/fifo.jpg: the photo is not a regular file",
       fifo("fifo.jpg")},
      {{"-o", "@/Show.scr", "--runtime", "@/Lumivane.scr", "@/folder.jpg"},
       1,
       "lvbuild: @/folder.jpg: the photo is a folder, not a file",
       [](const std::string& folder) {
         std::filesystem::create_directory(folder + "/folder.jpg");
       }},
      // A sound the runtimes cannot play, a folder or a FIFO as the sound: refused.
      {{"-o", "@/Show.scr", "--sound", "@/a.jpg", "--runtime", "@/Lumivane.scr", "@/a.jpg"},
       1,
       "lvbuild: @/a.jpg: the sound is not a WAV file the show can play: it is not a WAV file"},
      {{"-o", "@/Show.scr", "--sound", "@/cut.wav", "--runtime", "@/Lumivane.scr", "@/a.jpg"},
       1,
       "lvbuild: @/cut.wav: the sound is not a WAV file the show can play: it is cut short",
       [](const std::string& folder) {
         Bytes cut = Sound(300, 3);
         cut.resize(200);
         fixtures::WriteFile(folder + "/cut.wav", cut);
       }},
      {{"-o", "@/Show.scr", "--sound", "@", "--runtime", "@/Lumivane.scr", "@/a.jpg"},
       1,
       "lvbuild: @: the sound is a folder, not a file"},
      {{"-o", "@/Show.scr", "--sound", "@/fifo.wav", "--runtime", "@/Lumivane.scr", "@/a.jpg"},
       1,
       "lvbuild: @/fifo.wav: the sound is not a regular file",
       fifo("fifo.wav")},
      // A sound named but missing is an error, not a silent show.
      {{"-o", "@/Show.scr", "--sound", "@/gone.wav", "--runtime", "@/Lumivane.scr", "@/a.jpg"},
       1,
       "lvbuild: @/gone.wav: the sound is missing"},
      // The target.
      {{"-o", "@/Show.scr", "--target", "mac", "@/a.jpg"},
       2,
       "lvbuild: unknown target mac; use linux or windows"},
      {{"-o", "@/Show.scr", "--target"}, 2, "lvbuild: --target needs a name"},
      {{"-o", "@/Show.scr", "--target", "windows", "@/a.jpg"},
       1,
       "lvbuild: @/Lumivane-win64.scr: the runtime file is missing",
       {},
       true},
      // Lists of slides.
      {{"-o", "@/Show.scr", "--slides", "@/none.txt"}, 2, "lvbuild: @/none.txt: "},
      {{"-o", "@/Show.scr", "--slides", "@/list.txt"},
       2,
       "lvbuild: @/list.txt: line 2: ",
       list("a\nb\tx\n")},
      {{"-o", "@/Show.scr", "--slides", "@/list.txt"},
       2,
       "lvbuild: @/list.txt: line 2: holds a NUL byte",
       list(std::string("a\n\0\n", 4))},
      // A relative photo comes from the list's folder, which the error names.
      {{"-o", "@/Show.scr", "--runtime", "@/Lumivane.scr", "--slides", "@/lists/list.txt"},
       1,
       "lvbuild: @/lists/gone.jpg: the photo is missing",
       [](const std::string& folder) {
         std::filesystem::create_directory(folder + "/lists");
         fixtures::WriteFile(folder + "/lists/list.txt", {'g', 'o', 'n', 'e', '.', 'j', 'p', 'g'});
       }},
      // An endless list ends with the first line longer than any path.
      {{"-o", "@/Show.scr", "--slides", "/dev/zero"},
       2,
       "lvbuild: /dev/zero: line 1: longer than any path"},
      // The show must not replace a list it was built from, under any name.
      {{"-o", "@/list.txt", "--runtime", "@/Lumivane.scr", "--slides", "@/list.txt"},
       1,
       "lvbuild: @/list.txt: the output is the same file as the slide list @/list.txt",
       list("@/a.jpg\n")},
      {{"-o", "@/link.scr", "--runtime", "@/Lumivane.scr", "--slides", "@/list.txt"},
       1,
       "lvbuild: @/link.scr: the output is the same file as the slide list @/list.txt",
       [=](const std::string& folder) {
         list("@/a.jpg\n")(folder);
         std::filesystem::create_symlink("list.txt", folder + "/link.scr");
       }},
      // An output that cannot be resolved is refused, its links left as they are.
      {{"-o", "@/a.scr", "--runtime", "@/Lumivane.scr", "@/a.jpg"},
       1,
       "lvbuild: @/a.scr: the output cannot be resolved: ",
       [](const std::string& folder) {
         std::filesystem::create_symlink("b.scr", folder + "/a.scr");
         std::filesystem::create_symlink("a.scr", folder + "/b.scr");
       }},
      // Invisible characters are shown escaped: a byte-order mark on a later line of a list.
      {{"-o", "@/Show.scr", "--runtime", "@/Lumivane.scr", "--slides", "@/list.txt"},
       1,
       "lvbuild: @/\\ufeffgone.jpg: the photo is missing",
       list("a.jpg\n\xef\xbb\xbfgone.jpg\n")},
      {{"-o", "@/Show.scr", "--runtime", "@/Lumivane.scr", "@/\u202egpj.\u200bexe\u2028.jpg"},
       1,
       "lvbuild: @/\\u202egpj.\\u200bexe\\u2028.jpg: the photo is missing"},
  };
  for (const Case& c : cases) {
    BuildFolder folder;
    const std::string dir = folder.dir.path().string();
    folder.Add("Show.scr", Pattern(77, 9));
    folder.Add("a.jpg", Pattern(100, 1));
    folder.Add("b.jpg", Pattern(200, 2));
    folder.Add("s.wav", Sound(300, 3));
    std::string program = LVBUILD_PATH;
    if (c.ownCopy) {
      program = dir + "/lvbuild";
      std::filesystem::copy_file(LVBUILD_PATH, program);
    }
    if (c.arrange) c.arrange(dir);
    std::vector<std::string> args;
    for (const auto& arg : c.args) args.push_back(Expand(arg, dir));
    const std::string command = ::testing::PrintToString(c.args);
    const auto before = folder.Contents();

    const Outcome run = RunProgram(program, args, folder.dir.path());
    EXPECT_EQ(run.exit, c.exit) << command;
    EXPECT_EQ(run.LastErrLine().rfind(Expand(c.lastLine, dir), 0), 0u) << command << "\n"
                                                                       << run.err;
    if (c.lastLine.back() == ' ') {  // a reason must follow
      EXPECT_GT(run.LastErrLine().size(), Expand(c.lastLine, dir).size()) << command;
    }
    EXPECT_EQ(folder.Contents(), before) << command;
  }
}

// --version prints the version every program of the product carries.
TEST(BuilderCli, VersionIsTheProducts) {
  fixtures::TempDir dir;
  const Outcome run = RunProgram(LVBUILD_PATH, {"--version", "-o"}, dir.path());
  EXPECT_EQ(run.exit, 0);
  EXPECT_EQ(run.out, std::string("lvbuild (Lumivane) ") + version::kWizardVersion + "\n");
  EXPECT_EQ(std::string(version::kWizardVersion), LUMIVANE_PROJECT_VERSION);
}

// For BuildAndStop: the reader of lvbuild's stderr goes away instead of a signal being sent.
constexpr int kReaderGone = -1;

// Runs lvbuild with args under a file size limit and, when signal is not 0, sends it that
// signal (or closes its stderr's reading end, for kReaderGone) once the build has begun
// writing its temporary file in dir. Its stderr is a pipe kept full but for the room of the
// first status text, so that the build waits at its next one until then. Returns the exit
// and what stderr could be read.
Outcome BuildAndStop(std::vector<std::string> args, const std::filesystem::path& dir, int signal,
                     rlim_t fileLimit) {
  int pipe[2];
  if (::pipe2(pipe, O_CLOEXEC) != 0) return {};
  const std::string first = "Initial global variables...\n";
  const int capacity = ::fcntl(pipe[1], F_SETPIPE_SZ, 4096);
  const std::string fill(static_cast<std::size_t>(capacity) - first.size(), '.');
  if (signal != 0 &&
      ::write(pipe[1], fill.data(), fill.size()) != static_cast<ssize_t>(fill.size()))
    return {};

  args.insert(args.begin(), LVBUILD_PATH);
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit lowered = saved;
  lowered.rlim_cur = fileLimit;
  ::setrlimit(RLIMIT_FSIZE, &lowered);  // the child keeps it; this process writes nothing meanwhile
  Process lvbuild(args, {}, ProcessFiles{.errFd = pipe[1]});
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::close(pipe[1]);
  Outcome run;
  if (!lvbuild.Started()) {
    ::close(pipe[0]);
    return run;
  }

  const auto writing = [&] {
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      if (entry.path().filename().string().rfind(".Show.scr.lvbuild-", 0) == 0) return true;
    return false;
  };
  if (signal != 0) {
    for (int i = 0; i < 10000 && !writing(); ++i) ::usleep(1000);
    if (signal == kReaderGone) {
      ::close(pipe[0]);
      pipe[0] = -1;
    } else {
      lvbuild.Signal(signal);
    }
  }
  char chunk[4096];
  for (ssize_t n; pipe[0] >= 0 && (n = ::read(pipe[0], chunk, sizeof chunk)) != 0;) {
    if (n > 0) run.err.append(chunk, static_cast<std::size_t>(n));
    if (n < 0 && errno != EINTR) break;
  }
  if (pipe[0] >= 0) ::close(pipe[0]);
  run.exit = lvbuild.Wait(std::chrono::minutes(1));
  return run;
}

// A stop request (Ctrl+C, Ctrl+\, a closed terminal, kill), stderr's reader going away
// (lvbuild ... 2>&1 | head -n1) and the file size limit end the build through its clean-up:
// exit 1, the output as it was, no temporary file.
TEST(BuilderCli, StopsCleanlyOnSignalsAndTheFileSizeLimit) {
  struct Case {
    const char* name;
    int signal;
    rlim_t fileLimit;
    std::string reason;  // empty: nobody reads the last line
  };
  const Case cases[] = {
      {"SIGINT", SIGINT, RLIM_INFINITY, "the build was cancelled"},
      {"SIGTERM", SIGTERM, RLIM_INFINITY, "the build was cancelled"},
      {"SIGHUP", SIGHUP, RLIM_INFINITY, "the build was cancelled"},
      {"SIGQUIT", SIGQUIT, RLIM_INFINITY, "the build was cancelled"},
      {"SIGUSR1", SIGUSR1, RLIM_INFINITY, "the build was cancelled"},
      {"stderr's reader gone", kReaderGone, RLIM_INFINITY, ""},
      {"file size limit", 0, 50000, std::strerror(EFBIG)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildFolder folder;
    const std::string dir = folder.dir.path().string();
    folder.Add("Show.scr", Pattern(77, 9));
    const std::string photo = folder.Add("a.jpg", Pattern(200000, 1));
    const auto before = folder.Contents();
    const Outcome run =
        BuildAndStop({"-o", dir + "/Show.scr", "--runtime", dir + "/Lumivane.scr", photo},
                     folder.dir.path(), c.signal, c.fileLimit);
    EXPECT_EQ(run.exit, 1) << run.err;
    if (!c.reason.empty()) {
      EXPECT_EQ(run.LastErrLine(), "lvbuild: " + dir + "/Show.scr: " + c.reason);
    }
    EXPECT_EQ(folder.Contents(), before);
  }
}

// A build killed where it cannot clean up leaves its temporary file; the next build of the
// same show removes it.
TEST(BuilderCli, NextBuildRemovesWhatAKilledBuildLeft) {
  BuildFolder folder;
  const std::string dir = folder.dir.path().string();
  const std::string photo = folder.Add("a.jpg", Pattern(200000, 1));
  const std::vector<std::string> args = {"-o", dir + "/Show.scr", "--runtime",
                                         dir + "/Lumivane.scr", photo};
  const Outcome killed = BuildAndStop(args, folder.dir.path(), SIGKILL, RLIM_INFINITY);
  EXPECT_NE(killed.exit, 0);
  const std::vector<std::string> left = folder.Names();
  ASSERT_EQ(left.size(), 3u);
  EXPECT_EQ(left[0].rfind(".Show.scr.lvbuild-", 0), 0u);

  const Outcome next = RunProgram(LVBUILD_PATH, args, folder.dir.path());
  EXPECT_EQ(next.exit, 0) << next.err;
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"Lumivane.scr", "Show.scr", "a.jpg"}));
}

// Names as lvbuild prints them: control characters and bytes that are no UTF-8 escaped, one
// byte at a time, invisible characters one character at a time; printable UTF-8, the
// backslash included, as it is.
TEST(BuilderCli, TerminalTextEscapesControlCharacters) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"/home/ann/Beach day (1).jpg", "/home/ann/Beach day (1).jpg"},
      {"Strand \u00e9t\u00e9 \u6d77 \U0001F30A \u00a0\U0010FFFF.jpg",
       "Strand \u00e9t\u00e9 \u6d77 \U0001F30A \u00a0\U0010FFFF.jpg"},
      {"a\\nb.jpg", "a\\nb.jpg"},
      {"a\tb\nc\rd", "a\\tb\\nc\\rd"},
      {"\x1b[2J\x07\x08\x7f", "\\x1b[2J\\x07\\x08\\x7f"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\xc2\x9b[1m", "\\xc2\\x9b[1m"},                       // C1 CSI
      {"\xff\xfe", "\\xff\\xfe"},                             // never UTF-8
      {"\xc3", "\\xc3"},                                      // cut short
      {"\xc3(", "\\xc3("},                                    // no continuation
      {"\xc0\xaf\xe0\x80\xaf", "\\xc0\\xaf\\xe0\\x80\\xaf"},  // overlong
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},                    // a surrogate
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},           // past U+10FFFF
      // Invisible and reordering characters, as \uNNNN (\UNNNNNNNN beyond U+FFFF).
      {"\ufeffblue.jpg", "\\ufeffblue.jpg"},  // byte-order mark
      {"a\u200bb\u200cc\u200dd\u200ee\u200f", "a\\u200bb\\u200cc\\u200dd\\u200ee\\u200f"},
      {"\u2028\u2029", "\\u2028\\u2029"},  // line, paragraph
      {"\u202a\u202b\u202c\u202d\u202e", "\\u202a\\u202b\\u202c\\u202d\\u202e"},
      {"\u2066\u2067\u2068\u2069\u061c", "\\u2066\\u2067\\u2068\\u2069\\u061c"},
      {"soft\u00adhyphen\u2060\u2064", "soft\\u00adhyphen\\u2060\\u2064"},
      {"\U000E0001\U000E0041", "\\U000e0001\\U000e0041"},  // tags
      {"\u0600\u06dd", "\u0600\u06dd"},                    // format characters that are drawn stay
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(TerminalText(text), shown) << shown;
}

TEST(BuilderCli, HelpExitsZero) {
  fixtures::TempDir dir;
  const Outcome run = RunProgram(LVBUILD_PATH, {"--help"}, dir.path());
  EXPECT_EQ(run.exit, 0);
  EXPECT_EQ(run.out.rfind("Usage: lvbuild -o OUT.scr", 0), 0u);
}

}  // namespace
}  // namespace lv::testing
