// Decodes the Photos page's preview away from the GUI thread, one photo at a time: a newer
// request stops the decode under way, and only the newest request's steps are reported, on the
// GUI thread. The picture comes fitted into the preview box, scaled smoothly.
#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QThreadPool>
#include <atomic>
#include <memory>
#include <optional>
#include <string>

class TPreviewLoader : public QObject {
  Q_OBJECT
 public:
  TPreviewLoader(QSize box, QObject* parent);
  // Stops the decode under way and waits for it to end.
  ~TPreviewLoader() override;

  // Begins the preview of the photo at path; an older request is dropped.
  void Load(const std::string& path);
  // Drops the request: its decode stops and nothing more is reported of it.
  void Cancel();
  // Stops the decode under way but keeps the request, for Resume to begin again.
  void Pause();
  // Begins the kept request again when Pause stopped it before it was done.
  void Resume();
  // Whether a decode is still running (a stopped one ends within a few dozen milliseconds).
  bool Busy() const;

 signals:
  // The photo's header was read: its picture follows, or a failure.
  void Opened();
  // The photo could not be shown: the file system's or the decoder's message.
  void Failed(const std::string& message);
  void Decoded(const QImage& picture);

 private:
  struct TJob {
    std::string Path;
    std::atomic<bool> Stop{false};
  };

  void Start();
  void Stop();
  // The request is done: its last report follows.
  void Done();
  // On the worker thread: reads and decodes the job's photo, posting each step.
  void Run(const std::shared_ptr<TJob>& job);
  // Runs report on the GUI thread if job is the current one by then.
  template <typename Report>
  void Post(const std::shared_ptr<TJob>& job, Report report);

  const QSize box_;
  QThreadPool pool_;
  std::optional<std::string> request_;  // until its decode is done
  std::shared_ptr<TJob> current_;       // the decode under way for the request
};
