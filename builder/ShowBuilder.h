// The show builder: reduces the slide list to a photo table of distinct files and an order
// table, then writes the show file (the runtime file, copied whole, followed by the payload)
// in the fixed order of its steps, reporting through BuildProgress. GUI-free: the progress
// page and the command-line builder each implement BuildProgress.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "builder/BuildFiles.h"
#include "builder/ShowOptions.h"
#include "builder/ShowTarget.h"
#include "builder/Slide.h"
#include "showfile/ShowFile.h"

namespace lv {

// What a build shows while it runs.
class BuildProgress {
 public:
  virtual ~BuildProgress() = default;
  // Shows text as the build's status, then lets pending events run.
  virtual void SetStatus(const std::string& text) = 0;
  virtual void SetBarMax(std::uint64_t max) = 0;
  virtual void SetBarPosition(std::uint64_t position) = 0;
  // Lets pending events run; called after every copied chunk.
  virtual void Pump() = 0;
  // True once the user asked to stop the build; checked after every status text and chunk.
  virtual bool CancelRequested() = 0;
};

struct BuildRequest {
  std::string RuntimeFile;  // copied whole as the head of the show file
  std::string SoundFile;    // no sound when empty, not an existing file, or of 0 bytes;
                            // else a WAV both runtimes play (BuildSound.h)
  std::string OutputFile;   // replaced without a question
  ShowOptions Options;      // written as the bits of Reserved
};

// The request for a show that plays on target: the runtime for it from the install folder,
// unless runtimeFile names another one. The progress page and lvbuild both ask for theirs here.
BuildRequest MakeBuildRequest(ShowTarget target, std::string soundFile, std::string outputFile,
                              ShowOptions options, std::string runtimeFile = {});

class ShowBuilder {
 public:
  using TFPhotos = std::vector<std::string>;
  // The bytes copied between two moves of the bar: large enough that the copy runs at the
  // speed of the page cache, small enough that the bar and Cancel answer at once.
  static constexpr std::size_t kChunkSize = 1 << 20;

  explicit ShowBuilder(BuildProgress& progress) : progress_(progress) {}

  // Index of path in the photo table: the first entry equal to it, byte for byte and
  // case-sensitive, else a new last entry. Paths are not normalised.
  std::size_t AddPhoto(const std::string& path);
  // Fills the photo table and the order table anew, one order entry per slide. The caller
  // keeps the list within show::kMaxOrderEntries slides.
  void BuildOrder(const TPOrder& slides);
  // Copies exactly size bytes from source's current position to output in chunks of
  // kChunkSize, moving the bar by each chunk and pumping after it. The copy ends with the
  // first chunk shorter than kChunkSize (so a multiple of kChunkSize ends with an empty one);
  // a source that ends before size bytes fails, one that has grown is copied up to size.
  BuildFailure CopyData(SourceFile& source, OutputFile& output, std::uint64_t size);
  // Runs one whole build. On failure the output file is left as it was and no temporary
  // file remains; "Successfully Compiled." is shown only after the output is in place.
  BuildFailure Compile(const TPOrder& slides, const BuildRequest& request);

  const TFPhotos& FPhotos() const { return fPhotos_; }
  const show::TOrder& Order() const { return order_; }

 private:
  // Every file the build reads, which the output must not be.
  std::vector<BuildInput> Inputs(const BuildRequest& request) const;
  // Shows text; fails as cancelled when the user has asked to stop.
  BuildFailure Status(const std::string& text, const std::string& destination);
  void SetBarMax(std::uint64_t max);
  BuildFailure WriteShow(const BuildRequest& request, OutputFile& output, std::uint64_t runtimeSize,
                         std::uint64_t soundSize, const std::vector<std::uint32_t>& photoSizes);

  BuildProgress& progress_;
  TFPhotos fPhotos_;
  std::unordered_map<std::string, std::size_t> photoIndex_;
  show::TOrder order_;
  std::uint64_t barMax_ = 0;
  std::uint64_t barPosition_ = 0;
};

}  // namespace lv
