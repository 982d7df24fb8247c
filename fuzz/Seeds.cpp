// Writes the seed corpus of one fuzz target into a folder: small but varied inputs made in
// code (photos of every kind the decoders take, payloads as the builder writes them, link
// files, screen-saver settings, slide texts, WAVs whole and damaged), so each run starts from
// inputs that go deep.
// Usage: fuzz_seeds TARGET FOLDER
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/Fixtures.h"
#include "tests/support/ShowFixtures.h"
#include "tests/support/WavFixtures.h"

namespace {

using lv::fixtures::Bytes;
using lv::fixtures::EncodeJpeg;
using lv::fixtures::JpegColours;
using lv::fixtures::JpegOptions;

Bytes Text(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

// Photos of every kind the decoders meet: colour, grey, CMYK, YCCK, progressive, with restart
// markers, turned by EXIF, tiny and odd-sized.
std::vector<Bytes> Photos() {
  const auto detail = lv::fixtures::DetailedPixel;
  std::vector<Bytes> photos = {
      lv::fixtures::MakeJpeg(8, 8, {200, 100, 50}),
      lv::fixtures::MakeJpeg(1, 1, {0, 0, 0}),
      lv::fixtures::MakeJpeg(33, 17, {90, 90, 90}, true, true),
  };
  const JpegOptions options[] = {
      {JpegColours::Rgb, 75, true, true},
      {JpegColours::Rgb, 90, false, false, 1},
      {JpegColours::Grey, 90, true, true},
      {JpegColours::Cmyk},
      {JpegColours::Ycck},
      {JpegColours::Cmyk, 90, true, false, 0, false},
      {JpegColours::Rgb, 90, true, false, 0, true, 6},
      {JpegColours::Rgb, 50, true, true, 2, true, 8},
  };
  for (const JpegOptions& o : options) photos.push_back(EncodeJpeg(40, 24, detail, o));
  return photos;
}

std::vector<Bytes> Payloads() {
  using lv::show::OrderEntry;
  const std::vector<Bytes> photos = Photos();
  const Bytes wav = lv::fixtures::MakeWav({0, 1000, -1000, 0});
  std::vector<Bytes> payloads = {
      lv::testing::Payload({{0, 1, 0x00FF0000}}, {photos[0]}),
      lv::testing::Payload({{0, 2, 0x0000FF00}, {1, 0, 0x000000FF}, {0, 1, 0}},
                           {photos[3], photos[4]}, wav),
      lv::testing::Payload({{0, 1, 0x00123456}}, {photos[8]}, {}, lv::show::kReservedFitToScreen),
      lv::testing::Payload({{0, 1, 0x00ABCDEF}}, {photos[5]}, {}, 0x80),  // an 8-bit screen
  };
  for (std::size_t i = 0; i < photos.size(); ++i)
    payloads.push_back(lv::testing::Payload({{0, 1, 0x00808080}}, {photos[i]}, {},
                                            static_cast<std::uint8_t>(i % 2 ? 0x81 : 0)));
  // A stored sound whose data chunk runs past its block: the show runs silent.
  Bytes longData = wav;
  lv::show::PutU32(longData.data() + 40, 0x7FFFFFFF);
  payloads.push_back(lv::testing::Payload({{0, 1, 0x00102030}}, {photos[1]}, longData));
  Bytes cut = payloads[1];
  cut.resize(cut.size() / 2);
  payloads.push_back(cut);
  return payloads;
}

std::vector<Bytes> RuntimeJpegInputs() {
  std::vector<Bytes> inputs;
  std::uint8_t request = 0;
  for (const Bytes& photo : Photos()) {
    Bytes input = {request++};
    input.insert(input.end(), photo.begin(), photo.end());
    inputs.push_back(input);
  }
  return inputs;
}

std::vector<Bytes> Links() {
  std::vector<Bytes> links;
  for (const char* url :
       {"http://example.org/a", "mailto:?subject=Hi", "file://{folder}/Readme.htm",
        "file://localhost{folder}/docs/../Readme.htm#support", "file://{folder}/escape.htm",
        "file://{folder}/%2E%2E/secret.txt"})
    links.push_back(Text(std::string("[InternetShortcut]\r\nURL=") + url + "\r\nIconIndex=0\r\n"));
  return links;
}

std::vector<Bytes> Prefs() {
  return {
      Text(""),
      Text("mode:\t\trandom\nselected:\t3\n"),
      Text("timeout:\t0:10:00\nprograms:\t\t\\\n\t\t\t\tqix -root\t\t\\n\\\n"
           "\t\t\t\t\"Beach\" '/home/ann/Shows/beach.scr'\t\\n\\\n\t- GL:\tgears -root\t\\n\n"
           "mode:\t\tone\nselected:\t1\n"),
      Text(std::string("home/ann/Ann's \"best\".scr") + '\0' + "programs:\t\\\n\tqix\t\\n\n"),
      Text("mode:\t\trandom\r\nprograms:\t\\\r\n\tqix\t\\n\\\r\n\tmaze\t\\n\r\nlock:\tFalse"),
  };
}

// The crafted WAVs of the tests: playable ones of every kind, and damaged ones.
std::vector<Bytes> Sounds() {
  std::vector<Bytes> sounds;
  for (const auto& wav : lv::fixtures::CraftedWavs()) sounds.push_back(wav.Image);
  return sounds;
}

std::vector<Bytes> SlideTexts() {
  return {Text("a.jpg"),
          Text("/photos/a.jpg:10"),
          Text("a.jpg:10:FF0000"),
          Text("C:\\x\\a:b.jpg:65535:00ff7f"),
          Text("a.jpg:0"),
          Text("a.jpg\t10\tFF00FF\r\n\nb.jpg\n/c.jpg\t5\n"),
          Text("\xEF\xBB\xBF../a\x1b[1m\xc2\x9b\xe6\xb5\xb7.jpg\t3\r\n")};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fuzz_seeds TARGET FOLDER\n");
    return 2;
  }
  const std::map<std::string, std::vector<Bytes> (*)()> seeds = {
      {"fuzz_payload", Payloads},         {"fuzz_runtime_jpeg", RuntimeJpegInputs},
      {"fuzz_preview_jpeg", Photos},      {"fuzz_url_file", Links},
      {"fuzz_xscreensaver_prefs", Prefs}, {"fuzz_slide_args", SlideTexts},
      {"fuzz_wav_check", Sounds},
  };
  const auto found = seeds.find(argv[1]);
  if (found == seeds.end()) {
    std::fprintf(stderr, "fuzz_seeds: no seeds for %s\n", argv[1]);
    return 2;
  }
  const std::filesystem::path folder = argv[2];
  std::filesystem::create_directories(folder);
  int n = 0;
  for (const Bytes& seed : found->second())
    lv::fixtures::WriteFile(folder / ("seed-" + std::to_string(n++)), seed);
  return 0;
}
