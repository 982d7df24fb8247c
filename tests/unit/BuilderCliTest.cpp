// lvbuild's exits: a show equal to the builder's own for the same inputs, and one line that
// names the file and the reason for every error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BuilderSupport.h"

extern char** environ;

namespace lv::testing {
namespace {

using fixtures::Bytes;
using fixtures::ReadFile;

struct Outcome {
  int exit = -1;
  std::string out, err;
  std::string LastErrLine() const {
    const std::string trimmed = err.substr(0, err.find_last_not_of('\n') + 1);
    return trimmed.substr(trimmed.find_last_of('\n') + 1);
  }
};

std::string Text(const Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// Runs program with args, stdout and stderr caught in files of dir.
Outcome RunProgram(const std::string& program, std::vector<std::string> args,
                   const std::filesystem::path& dir) {
  args.insert(args.begin(), program);
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const std::string out = (dir / "stdout").string(), err = (dir / "stderr").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  Outcome run;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = Text(ReadFile(out));
  run.err = Text(ReadFile(err));
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return run;
}

TEST(BuilderCli, BuildsTheSameShowAsTheWizardsBuilder) {
  BuildFolder folder;
  const std::string a = folder.Add("a.jpg", Pattern(3000, 1));
  const std::string b = folder.Add("b:1.jpg", Pattern(9000, 2));  // a colon in the name
  const std::string s = folder.Add("s.wav", Pattern(500, 3));
  const TPOrder slides = {{a, 5, 0x000C0B0A}, {b}, {a, 65535, 0x00FFFFFF}};
  RecordingProgress progress;
  ShowBuilder builder(progress);
  ASSERT_FALSE(builder.Compile(slides, folder.Request("Core.scr", s)));

  const BuildRequest request = folder.Request("Cli.scr", s);
  const Outcome run = RunProgram(LVBUILD_PATH,
                                 {"-o", request.OutputFile, "--sound", s, "--runtime",
                                  request.RuntimeFile, a + ":5:0A0B0C", b, a + ":65535:ffffff"},
                                 folder.dir.path());
  EXPECT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(ReadFile(folder.dir / "Cli.scr"), ReadFile(folder.dir / "Core.scr"));
  std::string expected;
  for (const auto& status : progress.statuses) expected += status + "\n";
  EXPECT_EQ(run.err, expected);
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
  };
  const Case cases[] = {
      {{"-o", "@/Show.scr", "--runtime", "@/Lumivane.scr", "@/gone.jpg"},
       1,
       "lvbuild: @/gone.jpg: "},
      {{"-o", "@/Show.scr", "--runtime", "@/gone.scr", "@/a.jpg"}, 1, "lvbuild: @/gone.scr: "},
      {{"-o", "@/none/Show.scr", "--runtime", "@/Lumivane.scr", "@/a.jpg"},
       1,
       "lvbuild: @/none/Show.scr: "},
      {{"@/a.jpg"}, 2, "lvbuild: no output file"},
      {{"-o", "@/Show.scr"}, 2, "lvbuild: no photos"},
      {{"-o", "@/Show.scr", "@/a.jpg:0"}, 2, "lvbuild: @/a.jpg:0: "},
      {{"-o", "@/Show.scr", "@/a.jpg:65536"}, 2, "lvbuild: @/a.jpg:65536: "},
      {{"-o", "@/Show.scr", "--bogus", "@/a.jpg"}, 2, "lvbuild: unknown option --bogus"},
      {{"-o"}, 2, "lvbuild: -o needs a file"},
  };
  for (const Case& c : cases) {
    BuildFolder folder;
    const std::string dir = folder.dir.path().string();
    const Bytes previous = Pattern(77, 9);
    folder.Add("Show.scr", previous);
    folder.Add("a.jpg", Pattern(100, 1));
    const auto expand = [&](std::string text) {
      for (auto at = text.find('@'); at != std::string::npos; at = text.find('@'))
        text.replace(at, 1, dir);
      return text;
    };
    std::vector<std::string> args;
    for (const auto& arg : c.args) args.push_back(expand(arg));
    const std::string command = ::testing::PrintToString(c.args);
    const auto names = folder.Names();

    const Outcome run = RunProgram(LVBUILD_PATH, args, folder.dir.path());
    EXPECT_EQ(run.exit, c.exit) << command;
    EXPECT_EQ(run.LastErrLine().rfind(expand(c.lastLine), 0), 0u) << command << "\n" << run.err;
    EXPECT_GT(run.LastErrLine().size(), expand(c.lastLine).size()) << command;
    EXPECT_EQ(folder.Names(), names) << command;
    EXPECT_EQ(ReadFile(folder.dir / "Show.scr"), previous) << command;
  }
}

TEST(BuilderCli, HelpExitsZero) {
  fixtures::TempDir dir;
  const Outcome run = RunProgram(LVBUILD_PATH, {"--help"}, dir.path());
  EXPECT_EQ(run.exit, 0);
  EXPECT_EQ(run.out.rfind("Usage: lvbuild -o OUT.scr", 0), 0u);
}

}  // namespace
}  // namespace lv::testing
