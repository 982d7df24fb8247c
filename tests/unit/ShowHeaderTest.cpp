// The payload header's encode/decode pair: the bytes of each field where the layout puts
// them, a round trip for headers small and largest, and a header cut short at any byte.
#include <gtest/gtest.h>

#include "showfile/ShowHeader.h"

namespace lv::show {
namespace {

// Reads from bytes as from a file: nothing when the count runs past the end.
ReadBytes From(const Bytes& bytes) {
  return [&bytes](std::uint64_t at, std::size_t count) -> std::optional<Bytes> {
    if (at > bytes.size() || count > bytes.size() - at) return std::nullopt;
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                 bytes.begin() + static_cast<std::ptrdiff_t>(at + count));
  };
}

TEST(ShowHeader, FieldsAreLittleEndianInTheirPlaces) {
  const Header header{kReservedFitToScreen, 0x01020304, {0x0A0B0C0D, 0x11}, {{1, 60, 0x00E74538}}};
  const Bytes expected = {
      0x01,                                            // Reserved
      0x04, 0x03, 0x02, 0x01,                          // SoundSize
      0x01, 0x00,                                      // PhotoHigh
      0x0D, 0x0C, 0x0B, 0x0A, 0x11, 0x00, 0x00, 0x00,  // photo sizes
      0x00, 0x00,                                      // OrderHigh
      0x01, 0x00, 0x3C, 0x00, 0x38, 0x45, 0xE7, 0x00,  // PhotoIndex, Time, Color
  };
  EXPECT_EQ(EncodeHeader(header), expected);
  EXPECT_EQ(expected.size(), HeaderSize(2, 1));
  EXPECT_EQ(OrderHighAt(2), 15u);
  EXPECT_EQ(OrderEntriesAt(2), 17u);
}

TEST(ShowHeader, DecodesWhatItEncodes) {
  Header largest;
  largest.PhotoSizes.assign(kMaxPhotos, 7);
  for (std::size_t i = 0; i < kMaxOrderEntries; ++i) {
    largest.Order.push_back({static_cast<std::uint16_t>(kMaxOrderEntries - 1 - i),
                             static_cast<std::uint16_t>(i), static_cast<std::uint32_t>(i * 3)});
  }
  const Header cases[] = {
      {kReservedValue, 0, {1}, {{0, 0, 0}}},
      {kReservedFitToScreen, 1000, {10, 20, 30}, {{2, 1, 0x10}, {0, 65535, 0xFFFFFF}, {1, 5, 0}}},
      largest,
  };
  for (const Header& header : cases) {
    SCOPED_TRACE(header.PhotoSizes.size());
    // After a runtime's bytes, as in a show file.
    Bytes file(5000, 0x7F);
    const Bytes encoded = EncodeHeader(header);
    file.insert(file.end(), encoded.begin(), encoded.end());
    const auto decoded = DecodeHeader(From(file), 5000);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, header);
  }
}

TEST(ShowHeader, AHeaderCutShortDecodesToNothing) {
  const Bytes encoded =
      EncodeHeader({kReservedValue, 3, {100, 200}, {{0, 1, 2}, {1, 3, 4}, {0, 5, 6}}});
  for (std::size_t size = 0; size < encoded.size(); ++size) {
    const Bytes cut(encoded.begin(), encoded.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_FALSE(DecodeHeader(From(cut), 0)) << size;
  }
}

}  // namespace
}  // namespace lv::show
