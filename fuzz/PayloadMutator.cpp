/*
 * Applies one random change per call to a copy of the payload and writes the result back over the
 * input. The layout is worked out once, before the change, from the counts the payload itself
 * states, so its offsets may lie past the end and each case checks them against the real size
 * before use. The field helpers serve the cases that set a value or cut at a field. A case whose
 * conditions fail leaves the payload as it was.
 */
#include "fuzz/PayloadMutator.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "showfile/ShowHeader.h"

namespace lv::fuzzing {

namespace {

// Where the fields of a payload lie, as far as its bytes reach.
struct Layout {
  std::size_t photos = 0;       // Np, from PhotoHigh
  std::size_t orderHighAt = 0;  // offset of OrderHigh
  std::size_t entries = 0;      // No, from OrderHigh (0 when the field is cut off)
  std::size_t headerEnd = 0;    // first byte after the last order entry
};

Layout Read(const std::vector<std::uint8_t>& p) {
  Layout layout;
  // Too short to hold the fixed fields: the layout stays all zero, and with headerEnd at 0 the
  // byte-level case may start at any byte.
  if (p.size() < show::kPhotoSizesAt) return layout;
  layout.photos = std::size_t{show::GetU16(&p[show::kPhotoHighAt])} + 1;
  layout.orderHighAt = show::OrderHighAt(layout.photos);
  // When OrderHigh is cut off, entries stays 0 and headerEnd comes out beyond the payload's end,
  // which the cases below take as an incomplete header.
  if (p.size() >= show::OrderEntriesAt(layout.photos))
    layout.entries = std::size_t{show::GetU16(&p[layout.orderHighAt])} + 1;
  layout.headerEnd = show::OrderEntriesAt(layout.photos) + show::kOrderEntrySize * layout.entries;
  return layout;
}

// A field: offset and width in bytes (1, 2 or 4).
struct Field {
  std::size_t at;
  int width;
};

// Lists the fields as if the payload were whole, then drops those that run past its end, so Get
// and Put can index any field returned here without a check.
std::vector<Field> Fields(const std::vector<std::uint8_t>& p, const Layout& layout) {
  std::vector<Field> fields = {{0, 1}, {show::kSoundSizeAt, 4}, {show::kPhotoHighAt, 2}};
  for (std::size_t i = 0; i < layout.photos; ++i)
    fields.push_back({show::kPhotoSizesAt + show::kPhotoSizeSize * i, 4});
  fields.push_back({layout.orderHighAt, 2});
  for (std::size_t i = 0; i < layout.entries; ++i) {
    const std::size_t entry = show::OrderEntriesAt(layout.photos) + show::kOrderEntrySize * i;
    fields.insert(fields.end(), {{entry, 2}, {entry + 2, 2}, {entry + 4, 4}});
  }
  std::erase_if(fields, [&p](const Field& f) { return f.at + f.width > p.size(); });
  return fields;
}

std::uint32_t Get(const std::vector<std::uint8_t>& p, Field f) {
  return f.width == 1 ? p[f.at] : f.width == 2 ? show::GetU16(&p[f.at]) : show::GetU32(&p[f.at]);
}

void Put(std::vector<std::uint8_t>& p, Field f, std::uint32_t value) {
  if (f.width == 1) p[f.at] = static_cast<std::uint8_t>(value);
  if (f.width == 2) show::PutU16(&p[f.at], static_cast<std::uint16_t>(value));
  if (f.width == 4) show::PutU32(&p[f.at], value);
}

// A value at an edge of what the field, and the file, can hold.
std::uint32_t EdgeValue(const std::vector<std::uint8_t>& p, Field f, std::minstd_rand& random) {
  // Shifting a 32-bit 1 by 32 is undefined, so the 4-byte maximum is written out; 2 bytes give (1
  // << 16) - 1 = 65535.
  const std::uint32_t max = f.width == 4 ? 0xFFFFFFFFu : (1u << (8 * f.width)) - 1;
  const std::uint32_t now = Get(p, f);
  const std::uint32_t rest = static_cast<std::uint32_t>(p.size());
  const std::uint32_t edges[] = {0,
                                 1,
                                 2,
                                 now - 1,
                                 now + 1,
                                 max,
                                 max - 1,
                                 max / 2 + 1,
                                 rest,
                                 rest - 1,
                                 static_cast<std::uint32_t>(random())};
  // The mask fits the pick to the field: in a 2-byte field holding 0, now - 1 wraps to 0xFFFFFFFF
  // and becomes 65535.
  return edges[random() % std::size(edges)] & max;
}

}  // namespace

std::size_t MutatePayload(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                          std::minstd_rand& random, ByteMutator bytes) {
  std::vector<std::uint8_t> p(data, data + size);
  const Layout layout = Read(p);
  switch (random() % 6) {
    case 0: {  // one header field to an edge
      const std::vector<Field> fields = Fields(p, layout);
      if (fields.empty()) break;
      const Field f = fields[random() % fields.size()];
      Put(p, f, EdgeValue(p, f, random));
      break;
    }
    case 1: {  // cut off at a field's start, inside one, or anywhere
      if (p.empty()) break;
      const std::vector<Field> fields = Fields(p, layout);
      std::size_t at = random() % p.size();
      if (!fields.empty() && random() % 2 == 0) {
        const Field f = fields[random() % fields.size()];
        // Adding 0 cuts right before the field, more cuts inside it; the field ends within the
        // payload, so the resize can only shrink it.
        at = f.at + random() % f.width;
      }
      p.resize(at);
      break;
    }
    case 2: {  // extend: zeros, or a copy of some of the file's own bytes
      const std::size_t count = 1 + random() % 512;
      if (p.empty() || random() % 2 == 0) {
        p.insert(p.end(), count, 0);
      } else {
        const std::size_t from = random() % p.size();
        const std::size_t n = std::min(count, p.size() - from);
        // Copied out first, because a vector's insert must not be given a range of its own
        // elements.
        std::vector<std::uint8_t> copy(p.begin() + from, p.begin() + from + n);
        p.insert(p.end(), copy.begin(), copy.end());
      }
      break;
    }
    case 3: {  // one more photo-table entry, the layout kept whole
      if (p.size() < show::kPhotoSizesAt || p.size() < layout.orderHighAt ||
          layout.photos >= show::kMaxPhotos)
        break;
      std::uint8_t size[4];
      show::PutU32(size, random() % 2 ? 0 : static_cast<std::uint32_t>(random() % 4096));
      // The new size goes right after the last one, pushing OrderHigh and all that follows back by
      // 4 bytes.
      p.insert(p.begin() + layout.orderHighAt, size, size + 4);
      // PhotoHigh is the count less one, so the old count is the new value: 3 photos store 2, and
      // 4 store 3.
      show::PutU16(&p[show::kPhotoHighAt], static_cast<std::uint16_t>(layout.photos));
      break;
    }
    case 4: {  // one more order entry, the layout kept whole
      // Zero entries means OrderHigh itself is cut off, so there is no count to raise.
      if (p.size() < show::kPhotoSizesAt || p.size() < layout.headerEnd || layout.entries == 0 ||
          layout.entries >= show::kMaxOrderEntries)
        break;
      std::uint8_t entry[show::kOrderEntrySize];
      show::EncodeOrderEntry(
          {static_cast<std::uint16_t>(random() % (layout.photos + 2)),
           static_cast<std::uint16_t>(random() % 3), static_cast<std::uint32_t>(random())},
          entry);
      p.insert(p.begin() + layout.headerEnd, entry, entry + show::kOrderEntrySize);
      show::PutU16(&p[layout.orderHighAt], static_cast<std::uint16_t>(layout.entries));
      break;
    }
    default: {  // libFuzzer's byte-level changes, mostly behind the header
      // Three times in four, when bytes follow the header, the change starts at a random one of
      // them; otherwise it starts at 0 and may hit the header too.
      const std::size_t from = p.size() > layout.headerEnd && random() % 4 != 0
                                   ? layout.headerEnd + random() % (p.size() - layout.headerEnd)
                                   : 0;
      // Gives the byte mutator room to grow the tail; only the bytes up to the old size count as
      // input, and the resize below drops the unused room.
      p.resize(std::max(maxSize, p.size()));
      const std::size_t tail = size > from ? size - from : 0;
      const std::size_t n = bytes(p.data() + from, tail, p.size() - from);
      p.resize(from + n);
      break;
    }
  }
  // The cases that insert don't look at maxSize, and data has room for no more than that.
  if (p.size() > maxSize) p.resize(maxSize);
  std::memcpy(data, p.data(), p.size());
  return p.size();
}

}  // namespace lv::fuzzing
