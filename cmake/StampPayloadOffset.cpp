// Build tool: makes the runtime's built-in payload offset equal to its file size.
//   StampPayloadOffset RUNTIME          writes the file's size into the marked slot
//   StampPayloadOffset --check RUNTIME  fails unless the slot holds the file's size
// Either fails when the marker is missing, occurs more than once or lies beyond the file's first
// 4 KB, where a show is known by it. Run it on the final,
// stripped executable: stripping afterwards would change the size.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/PayloadOffset.h"
#include "showfile/ShowFile.h"

namespace {

int Fail(const std::string& file, const std::string& why) {
  std::fprintf(stderr, "StampPayloadOffset: %s: %s\n", file.c_str(), why.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
  if (argc != 2 && !check) {
    std::fprintf(stderr, "usage: StampPayloadOffset [--check] RUNTIME\n");
    return 2;
  }
  const std::string file = argv[argc - 1];
  std::ifstream in(file, std::ios::binary);
  if (!in) return Fail(file, "cannot be read");
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  if (bytes.size() > 0xFFFFFFFFu) return Fail(file, "too large");

  const char* marker = LV_PAYLOAD_OFFSET_MARKER;
  const auto end = marker + lv::runtime::kPayloadOffsetMarkerSize;
  const auto first = std::search(bytes.begin(), bytes.end(), marker, end);
  if (first == bytes.end()) return Fail(file, "no payload offset slot");
  if (std::search(first + 1, bytes.end(), marker, end) != bytes.end())
    return Fail(file, "more than one payload offset slot");
  const auto slot =
      static_cast<std::size_t>(first - bytes.begin()) + lv::runtime::kPayloadOffsetMarkerSize;
  if (slot + 4 > bytes.size()) return Fail(file, "payload offset slot cut short");
  if (slot + 4 > lv::runtime::kPayloadOffsetSlotEnd) {
    return Fail(file, "payload offset slot at " + std::to_string(slot) + ", beyond the first " +
                          std::to_string(lv::runtime::kPayloadOffsetSlotEnd) + " bytes");
  }

  const auto size = static_cast<std::uint32_t>(bytes.size());
  if (check) {
    const std::uint32_t stamped = lv::show::GetU32(bytes.data() + slot);
    if (stamped != size) {
      return Fail(file, "payload offset " + std::to_string(stamped) + " differs from file size " +
                            std::to_string(size));
    }
    return 0;
  }
  std::uint8_t value[4];
  lv::show::PutU32(value, size);
  std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
  out.seekp(static_cast<std::streamoff>(slot));
  out.write(reinterpret_cast<const char*>(value), 4);
  out.close();
  if (!out) return Fail(file, "cannot be written");
  return 0;
}
