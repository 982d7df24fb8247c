// ShellExecute on every system: a test's handler, where one is set, else the system's verb.
#include "platform/ShellVerb.h"
#include "platform/System.h"

namespace lv::platform {
namespace {

ShellHandler& Handler() {
  static ShellHandler handler;
  return handler;
}

}  // namespace

void SetShellHandler(ShellHandler handler) {
  Handler() = std::move(handler);
}

bool ShellExecute(ShellVerb verb, const std::string& path, const std::string& workdir) {
  if (Handler()) {
    Handler()(verb, path, workdir);
    return true;
  }
  return RunShellVerb(verb, path, workdir);
}

}  // namespace lv::platform
