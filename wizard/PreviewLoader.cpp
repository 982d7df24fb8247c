#include "wizard/PreviewLoader.h"

#include <utility>

#include "wizard/Pictures.h"
#include "wizard/core/Prop.h"

namespace {

// The decoded pixels scaled smoothly to the fitted size. The picture owns the pixels: scaling
// to the size they already have, and making a pixmap of them, share the memory instead of
// copying it.
QImage Fitted(lv::TPreviewPixels pixels, lv::TPoint fitted) {
  return lv::ImageOf(std::move(pixels))
      .scaled(fitted.X, fitted.Y, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

TPreviewLoader::TPreviewLoader(QSize box, QObject* parent) : QObject(parent), box_(box) {
  // One decode at a time: a stopped one ends before the next begins, so two large photos never
  // hold their buffers together.
  pool_.setMaxThreadCount(1);
}

TPreviewLoader::~TPreviewLoader() {
  Cancel();
  pool_.waitForDone();
}

void TPreviewLoader::Load(const std::string& path) {
  Stop();
  request_ = path;
  Start();
}

void TPreviewLoader::Cancel() {
  Stop();
  request_.reset();
}

void TPreviewLoader::Pause() {
  Stop();
}

void TPreviewLoader::Resume() {
  if (request_ && !current_) Start();
}

bool TPreviewLoader::Busy() const {
  return pool_.activeThreadCount() > 0;
}

void TPreviewLoader::Start() {
  current_ = std::make_shared<TJob>();
  current_->Path = *request_;
  pool_.start([this, job = current_] { Run(job); });
}

void TPreviewLoader::Stop() {
  if (current_) current_->Stop = true;
  current_.reset();
  pool_.clear();  // a request still waiting for the thread never starts
}

void TPreviewLoader::Done() {
  request_.reset();
  current_.reset();
}

template <typename Report>
void TPreviewLoader::Post(const std::shared_ptr<TJob>& job, Report report) {
  // Posted to this object: the destructor waits for the worker, and a report still pending then
  // goes with the object.
  QMetaObject::invokeMethod(
      this,
      [this, job, report = std::move(report)] {
        if (job == current_) report();
      },
      Qt::QueuedConnection);
}

void TPreviewLoader::Run(const std::shared_ptr<TJob>& job) {
  lv::TPreviewJpeg jpeg(&job->Stop);
  if (auto error = jpeg.LoadFromFile(job->Path)) {
    Post(job, [this, message = *error] {
      Done();
      emit Failed(message);
    });
    return;
  }
  Post(job, [this] { emit Opened(); });
  const lv::TPoint fitted =
      lv::FitProportional(jpeg.Width(), jpeg.Height(), box_.width(), box_.height());
  lv::TPreviewPixels pixels;
  if (auto error = jpeg.Decode(fitted.X, fitted.Y, pixels)) {
    Post(job, [this, message = *error] {
      Done();
      emit Failed(message);
    });
    return;
  }
  Post(job, [this, picture = Fitted(std::move(pixels), fitted)] {
    Done();
    emit Decoded(picture);
  });
}
