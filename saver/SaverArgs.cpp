/*
 * Turns the command line into a SaverArgs in one pass, then checks that the options fit the
 * command. The first problem found goes into Error, which ends the loop and keeps the later checks
 * from overwriting it, so a caller must look at Error before using the other fields. The usage
 * text takes its default wait from the same constant as the program.
 */
#include "saver/SaverArgs.h"

#include <string_view>

namespace lv::saver {

SaverArgs ReadSaverArgs(int argc, const char* const* argv) {
  SaverArgs args;
  bool commandGiven = false, waitGiven = false;
  // Records the one command allowed. Even the same command twice is refused, so "--status
  // --status" sets Error; the loop condition then stops the reading.
  auto command = [&](SaverCommand which, std::string_view name) {
    if (commandGiven) {
      args.Error = std::string(name) + " cannot be given with another command";
      return false;
    }
    commandGiven = true;
    args.Command = which;
    return true;
  };
  for (int i = 1; i < argc && args.Error.empty(); ++i) {
    const std::string_view arg = argv[i];
    // Only tells that another argument follows, not what it looks like: in "--install --wait" the
    // show is named "--wait".
    const bool hasValue = i + 1 < argc;
    if (arg == "--install") {
      if (!command(SaverCommand::Install, arg)) break;
      if (!hasValue) {
        args.Error = "--install needs the show file";
        break;
      }
      // Stepping i here keeps the value from being read as an argument of its own in the next
      // round.
      args.Show = argv[++i];
      if (args.Show.empty()) args.Error = "--install needs the show file";
    } else if (arg == "--wait") {
      if (!hasValue) {
        args.Error = "--wait needs a number of minutes";
        break;
      }
      const std::string_view value = argv[++i];
      if (const auto wait = ParseWaitMinutes(value)) {
        // A repeated --wait is accepted and the last value counts.
        args.Wait = *wait;
        waitGiven = true;
      } else {
        args.Error = "--wait " + std::string(value) + ": the wait is " + WaitRule();
      }
    } else if (arg == "--lock-on-resume") {
      args.LockOnResume = true;
    } else if (arg == "--verbose") {
      args.Verbose = true;
    } else if (arg == "--uninstall") {
      command(SaverCommand::Uninstall, arg);
    } else if (arg == "--status") {
      command(SaverCommand::Status, arg);
    } else if (arg == "--help" || arg == "-h") {
      command(SaverCommand::Help, arg);
    } else {
      args.Error = "unknown argument \"" + std::string(arg) + "\"";
    }
  }
  // Checked after the loop so that order does not matter: "--wait 5 --install SHOW" is as good as
  // the reverse. waitGiven is kept apart from args.Wait because a wait equal to the default must
  // be refused without --install too.
  const bool installOptions = waitGiven || args.LockOnResume;
  if (args.Error.empty() && installOptions && args.Command != SaverCommand::Install)
    args.Error = "--wait and --lock-on-resume go with --install";
  if (args.Error.empty() && args.Verbose && args.Command != SaverCommand::Watch)
    args.Error = "--verbose goes with running the watcher alone";
  return args;
}

std::string SaverUsage() {
  return "Usage: lvsaver [--verbose | --install SHOW [--wait MINUTES] [--lock-on-resume] |\n"
         "                --uninstall | --status | --help]\n"
         "Lumivane's screen saver for Linux desktops: starts a show after the session has been\n"
         "idle for the wait, on GNOME, KDE Plasma and other Wayland desktops, and any X11 "
         "session.\n"
         "\n"
         "  (no arguments)     run the watcher (what the autostart entry starts at login); a\n"
         "                     second watcher ends at once\n"
         "  --verbose          run the watcher here, in place of the running one, and log its\n"
         "                     every decision on standard error\n"
         "  --install SHOW     make the show file SHOW the screen saver: save the settings,\n"
         "                     write the autostart entry and (re)start the watcher\n"
         "  --wait MINUTES     minutes without input before the show starts (default " +
         WaitMinutesText(kDefaultWait) +
         "; a decimal,\n"
         "                     0.05 is three seconds)\n"
         "  --lock-on-resume   lock the session when the show ends on input\n"
         "  --uninstall        stop the watcher, remove the autostart entry and the settings\n"
         "  --status           what is installed, the session's idle source, whether a watcher\n"
         "                     runs\n"
         "  --help             this text\n"
         "\n"
         "Exit status: 0 on success, 1 when the watcher cannot run or Install failed, 2 for bad\n"
         "arguments or an unusable show (nothing is changed then).\n";
}

}  // namespace lv::saver
