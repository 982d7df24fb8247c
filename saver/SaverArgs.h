// lvsaver's command line, read without touching anything:
//   lvsaver [--verbose]                                runs the watcher
//   lvsaver --install SHOW [--wait MINUTES] [--lock-on-resume]
//   lvsaver --uninstall | --status | --help
#pragma once

#include <string>

#include "saver/SaverSettings.h"

namespace lv::saver {

enum class SaverCommand { Watch, Install, Uninstall, Status, Help };

struct SaverArgs {
  SaverCommand Command = SaverCommand::Watch;
  std::string Show;
  Milliseconds Wait = kDefaultWait;
  bool LockOnResume = false;
  bool Verbose = false;  // the watcher logs its decisions
  std::string Error;     // why the arguments are refused; empty when they are not
};

SaverArgs ReadSaverArgs(int argc, const char* const* argv);

// The text --help prints.
std::string SaverUsage();

}  // namespace lv::saver
