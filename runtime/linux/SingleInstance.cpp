#include "runtime/SingleInstance.h"

#include <cstdint>
#include <string>

#include "platform/linux/UserKey.h"
#include "runtime/Names.h"
#include "runtime/linux/DaemonWindow.h"

namespace lv::runtime {

SingleInstance::SingleInstance() {
  // Under a daemon, which starts one show per monitor in windows of its own, the rule holds
  // per window: "<class>-<window>".
  std::string name = kWindowClass;
  if (const std::uintptr_t window = DaemonWindow(); window != 0)
    name.append("-").append(std::to_string(window));
  auto key = std::make_shared<platform::UserKey>(name);
  taken_ = key->Taken();
  key_ = std::move(key);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::ClaimSound() {
  if (soundKey_) return true;
  auto key = std::make_shared<platform::UserKey>(std::string(kWindowClass) + "-sound");
  // Where no key can be had (see UserKey::Problem), no other show holds the sound either.
  if (key->Taken()) return false;
  soundKey_ = std::move(key);
  return true;
}

}  // namespace lv::runtime
