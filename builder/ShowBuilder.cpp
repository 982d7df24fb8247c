/*
 * Turns a slide list into a show file in two phases: Compile measures and checks every input, then
 * WriteShow copies the runtime, the header, the sound and the photos into an output that takes its
 * place only at Commit. The photo table, the order table and the recorded sizes link the phases,
 * and each size written in the header is also the exact count of bytes copied later. Failures
 * travel up as a BuildFailure, where an empty value means success. Cancelling is noticed by
 * polling the progress object, so it takes effect only between steps or chunks.
 */
#include "builder/ShowBuilder.h"

#include <algorithm>

#include "builder/BuildSound.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "showfile/ShowHeader.h"

namespace lv {
namespace {

BuildError Cancelled(const std::string& destination) {
  return BuildError{destination, "the build was cancelled", true};
}

// Writes an encoded header piece by piece, each piece right after the one before.
class HeaderPieces {
 public:
  // Keeps a reference to output, which must outlive this object, and owns the encoded bytes. Next
  // does not check its range: the sizes asked for must not add up to more than the header holds.
  HeaderPieces(OutputFile& output, show::Bytes header)
      : output_(output), header_(std::move(header)) {}
  // Writes the next size bytes.
  BuildFailure Next(std::size_t size) {
    const BuildFailure failure = output_.Write(header_.data() + written_, size);
    written_ += size;
    return failure;
  }

 private:
  OutputFile& output_;
  const show::Bytes header_;
  std::size_t written_ = 0;
};

// Reserved: 0 for a show as designed, with a bit for each option the show asks for.
std::uint8_t ReservedByte(const ShowOptions& options) {
  std::uint8_t reserved = show::kReservedValue;
  if (options.FitToScreen) reserved |= show::kReservedFitToScreen;
  if (options.Fade) reserved |= show::kReservedFade;
  if (options.Shuffle) reserved |= show::kReservedShuffle;
  return reserved;
}

}  // namespace

BuildRequest MakeBuildRequest(ShowTarget target, std::string soundFile, std::string outputFile,
                              ShowOptions options, std::string runtimeFile) {
  if (runtimeFile.empty()) runtimeFile = platform::InstallFolder() + RuntimeFileName(target);
  // The braces fill BuildRequest by position, so this order must follow the order of its fields.
  return {std::move(runtimeFile), std::move(soundFile), std::move(outputFile), options};
}

std::size_t ShowBuilder::AddPhoto(const std::string& path) {
  // The index keeps the first position of each path, so the result equals that of a scan of
  // the table from the front for the first equal entry.
  const auto [it, added] = photoIndex_.try_emplace(path, fPhotos_.size());
  if (added) fPhotos_.push_back(path);
  return it->second;
}

void ShowBuilder::BuildOrder(const TPOrder& slides) {
  // The table and its index are cleared together, since a leftover index entry would give a
  // position in the old table. Slides showing a, b, a leave the photos a, b and the photo indexes
  // 0, 1, 0.
  fPhotos_.clear();
  photoIndex_.clear();
  photoIndex_.reserve(slides.size());
  order_.assign(slides.size(), show::OrderEntry{});
  for (std::size_t i = 0; i < slides.size(); ++i) {
    order_[i].Time = slides[i].Time;
    order_[i].Color = slides[i].Color;
    // The narrowing relies on the slide limit: a photo index is always below the number of slides.
    order_[i].PhotoIndex = static_cast<std::uint16_t>(AddPhoto(slides[i].ImageFile));
  }
}

BuildFailure ShowBuilder::CopyData(SourceFile& source, OutputFile& output, std::uint64_t size) {
  std::uint64_t left = size;
  for (;;) {
    // With 2,500,000 bytes to copy, want is 1,048,576 twice and then 402,848, and that short chunk
    // ends the loop. With exactly 1,048,576 bytes, a second round has want 0, which passes the
    // check for a shortened file and ends the copy.
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kChunkSize, left));
    std::size_t got = 0;
    if (auto error = output.CopyFrom(source, want, got)) return error;
    if (got < want) return BuildError{source.Path(), "the file became shorter during the build"};
    left -= got;
    barPosition_ += got;
    progress_.SetBarPosition(barPosition_);
    progress_.Pump();
    // Polled before the test for the last chunk, so a cancel during the final piece of a file is
    // noticed here too.
    if (progress_.CancelRequested()) return Cancelled(output.Destination());
    if (got < kChunkSize) return std::nullopt;
  }
}

std::vector<BuildInput> ShowBuilder::Inputs(const BuildRequest& request) const {
  std::vector<BuildInput> inputs = {{"runtime file", request.RuntimeFile}};
  // Listed whenever a sound is named, even if its length came out as 0.
  if (!request.SoundFile.empty()) inputs.push_back({"sound", request.SoundFile});
  for (const std::string& photo : fPhotos_) inputs.push_back({"photo", photo});
  return inputs;
}

BuildFailure ShowBuilder::Status(const std::string& text, const std::string& destination) {
  progress_.SetStatus(text);
  // Asked after SetStatus because that call lets pending events run, and the user's cancel may
  // arrive among them.
  if (progress_.CancelRequested()) return Cancelled(destination);
  return std::nullopt;
}

void ShowBuilder::SetBarMax(std::uint64_t max) {
  barMax_ = max;
  progress_.SetBarMax(max);
}

BuildFailure ShowBuilder::Compile(const TPOrder& slides, const BuildRequest& request) {
  const std::string& destination = request.OutputFile;
  // Compile can run more than once on the same builder, so the position left by an earlier build
  // is cleared.
  barPosition_ = 0;
  if (auto error = Status("Initial global variables...", destination)) return error;

  // The show file stores both counts as highest indexes in 16 bits. There are never more
  // distinct photos than slides, so the slide count bounds both.
  if (slides.empty()) return BuildError{destination, "a show needs at least one slide"};
  if (slides.size() > show::kMaxOrderEntries) {
    return BuildError{destination, "a show holds at most " +
                                       std::to_string(show::kMaxOrderEntries) +
                                       " slides; this one has " + std::to_string(slides.size())};
  }
  BuildOrder(slides);

  // Every length is taken before anything is written, so a show the runtime could not read
  // is refused with the destination untouched; each source is later copied at exactly the
  // length recorded here. Only regular files give lengths: a FIFO or a device has none.
  std::uint64_t runtimeSize = 0;
  if (auto error = RegularFileLength(request.RuntimeFile, "runtime file", runtimeSize)) {
    return error;
  }
  std::uint64_t soundSize = 0;
  if (auto error = SoundLength(request.SoundFile, soundSize)) return error;
  std::vector<std::uint32_t> photoSizes;
  photoSizes.reserve(fPhotos_.size());
  // The header's size depends only on the two counts, so it can be added before any photo is
  // measured.
  std::uint64_t total = runtimeSize + show::HeaderSize(fPhotos_.size(), order_.size()) + soundSize;
  for (const std::string& photo : fPhotos_) {
    std::uint64_t size = 0;
    if (auto error = RegularFileLength(photo, "photo", size)) return error;
    total += size;
    // Leaving before the push keeps a size out of the table once the total reaches the limit.
    // photoSizes may then be shorter than fPhotos_, but the check below returns before anything
    // pairs them. The total in that message covers the photos only up to the one that crossed the
    // limit.
    if (total >= show::kShowFileSizeLimit) break;
    photoSizes.push_back(static_cast<std::uint32_t>(size));
  }
  if (total >= show::kShowFileSizeLimit) {
    return BuildError{destination, "the show file would reach " + std::to_string(total) +
                                       " bytes; it must stay below " +
                                       std::to_string(show::kShowFileSizeLimit)};
  }
  // Needs the photo table that BuildOrder filled, since Inputs lists the photos from it.
  if (auto error = CheckOutputPath(destination, Inputs(request))) return error;

  OutputFile output;
  if (auto error = output.Create(destination)) return error;
  if (auto error = WriteShow(request, output, runtimeSize, soundSize, photoSizes)) return error;
  // Sync comes before Commit so that the new content has been sent to the disk before it takes the
  // destination's place.
  if (auto error = output.Sync()) return error;
  // A stop asked for while the show went to the disk still keeps the old one.
  if (progress_.CancelRequested()) return Cancelled(destination);
  if (auto error = output.Commit()) return error;
  progress_.SetStatus("Successfully Compiled.");
  return std::nullopt;
}

BuildFailure ShowBuilder::WriteShow(const BuildRequest& request, OutputFile& output,
                                    std::uint64_t runtimeSize, std::uint64_t soundSize,
                                    const std::vector<std::uint32_t>& photoSizes) {
  const std::string& destination = request.OutputFile;
  {
    SourceFile runtime;
    if (auto error = runtime.Open(request.RuntimeFile)) return error;
    SetBarMax(runtimeSize);
    if (auto error = Status("Packing program code...", destination)) return error;
    if (auto error = CopyData(runtime, output, runtimeSize)) return error;
  }
  // The whole header is encoded at once and only its writing is split, so that a status text can
  // go between the parts. The Next calls below must follow the encoded layout: Reserved, sound
  // size, highest photo index, photo sizes, highest order index, order entries.
  HeaderPieces header(
      output, show::EncodeHeader({ReservedByte(request.Options),
                                  static_cast<std::uint32_t>(soundSize), photoSizes, order_}));
  if (auto error = header.Next(show::kReservedSize)) return error;

  SourceFile sound;
  if (soundSize != 0) {
    // Opened well before its data is needed, so a sound that can no longer be opened fails the
    // build before the rest of the header is written.
    if (auto error = sound.Open(request.SoundFile)) return error;
    SetBarMax(soundSize);
  }
  if (auto error = Status("Writting wav entry...", destination)) return error;
  // Written for a silent show as well, where the stored size is 0; leaving it out would shift
  // every later field.
  if (auto error = header.Next(show::kSoundSizeSize)) return error;

  if (auto error = Status("Initial jpg entries...", destination)) return error;
  if (auto error = header.Next(show::kHighIndexSize)) return error;
  if (auto error = Status("Writting jpg entries...", destination)) return error;
  for (const std::uint32_t size : photoSizes) {
    SetBarMax(barMax_ + size);
    if (auto error = header.Next(show::kPhotoSizeSize)) return error;
  }

  if (auto error = Status("Initial order entries...", destination)) return error;
  if (auto error = header.Next(show::kHighIndexSize)) return error;
  if (auto error = Status("Writing order entries...", destination)) return error;
  if (auto error = header.Next(show::kOrderEntrySize * order_.size())) return error;

  if (soundSize != 0) {
    const std::string text = "Packing " + platform::NamePart(request.SoundFile) + " sound data...";
    if (auto error = Status(text, destination)) return error;
    if (auto error = CopyData(sound, output, soundSize)) return error;
    sound.Close();
  }

  for (std::size_t j = 0; j < fPhotos_.size(); ++j) {
    const std::string text = "Packing " + platform::NamePart(fPhotos_[j]) + " image data...";
    if (auto error = Status(text, destination)) return error;
    SourceFile photo;
    if (auto error = photo.Open(fPhotos_[j])) return error;
    // photoSizes runs parallel to fPhotos_, so j picks the length stored in the header for this
    // very photo. A photo used by several slides is copied once.
    if (auto error = CopyData(photo, output, photoSizes[j])) return error;
  }
  return std::nullopt;
}

}  // namespace lv
