// What the builder's tests share: a progress that records what a build shows, and a folder
// with a stand-in runtime file and photos of known bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "builder/ShowBuilder.h"
#include "tests/support/Fixtures.h"
#include "tests/support/WavFixtures.h"

namespace lv::testing {

struct RecordingProgress : BuildProgress {
  std::vector<std::string> statuses;
  std::vector<std::uint64_t> positions;  // one per chunk
  std::uint64_t max = 0;
  std::uint64_t position = 0;
  int pumps = 0;
  int cancelAfterPumps = -1;  // -1: never
  std::function<void(const std::string&)> onStatus;

  void SetStatus(const std::string& text) override {
    statuses.push_back(text);
    if (onStatus) onStatus(text);
  }
  void SetBarMax(std::uint64_t value) override { max = value; }
  void SetBarPosition(std::uint64_t value) override {
    position = value;
    positions.push_back(value);
  }
  void Pump() override { ++pumps; }
  bool CancelRequested() override { return cancelAfterPumps >= 0 && pumps >= cancelAfterPumps; }
};

// count bytes that differ from file to file: byte i is (seed + 7 * i) mod 256.
inline fixtures::Bytes Pattern(std::size_t count, std::uint8_t seed) {
  fixtures::Bytes bytes(count);
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(seed + 7 * i);
  return bytes;
}

// A playable WAV of exactly size bytes (even, at least 46): 8-bit mono samples in a pattern.
inline fixtures::Bytes Sound(std::size_t size, std::uint8_t seed) {
  return fixtures::RiffWave(
      {{"fmt ", fixtures::WavFormat(1, 1, 8000, 8)}, {"data", Pattern(size - 44, seed)}});
}

inline fixtures::Bytes Concat(std::initializer_list<fixtures::Bytes> parts) {
  fixtures::Bytes all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A stand-in runtime file of 5000 bytes (any file serves as the runtime's head) and photos.
struct BuildFolder {
  fixtures::TempDir dir;
  fixtures::Bytes runtime = Pattern(5000, 1);

  BuildFolder() { fixtures::WriteFile(dir / "Lumivane.scr", runtime); }
  // The path of name (UTF-8, '/' between folders) in the folder, as the builder takes paths.
  std::string At(const std::string& name) const { return fixtures::Utf8Path(dir / name); }
  std::string Add(const std::string& name, const fixtures::Bytes& bytes) const {
    fixtures::WriteFile(dir / name, bytes);
    return At(name);
  }
  BuildRequest Request(const std::string& output = "Show.scr", const std::string& sound = {}) {
    return BuildRequest{At("Lumivane.scr"), sound, At(output), {}};
  }
  // Every entry of the folder, sorted by name, with the bytes of each regular file (only the
  // size, as text, of one over 1 MiB); a folder's name ends in '/', another kind's in '|'.
  std::vector<std::pair<std::string, fixtures::Bytes>> Contents() const {
    std::vector<std::pair<std::string, fixtures::Bytes>> contents;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = fixtures::Utf8Path(entry.path().filename());
      if (entry.is_symlink()) {  // the link itself, which may lead nowhere or round in a loop
        const std::string target = fixtures::Utf8Path(std::filesystem::read_symlink(entry.path()));
        contents.emplace_back(name + " -> " + target, fixtures::Bytes{});
      } else if (entry.is_regular_file() && entry.file_size() > (1u << 20)) {
        const std::string size = std::to_string(entry.file_size());
        contents.emplace_back(name, fixtures::Bytes(size.begin(), size.end()));
      } else if (entry.is_regular_file()) {
        contents.emplace_back(name, fixtures::ReadFile(entry.path()));
      } else {
        contents.emplace_back(name + (entry.is_directory() ? "/" : "|"), fixtures::Bytes{});
      }
    }
    std::sort(contents.begin(), contents.end());
    return contents;
  }
  // Names in the folder, or in the folder sub inside it, sorted.
  std::vector<std::string> Names(const std::string& sub = {}) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir / sub))
      names.push_back(fixtures::Utf8Path(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
  }
};

}  // namespace lv::testing
