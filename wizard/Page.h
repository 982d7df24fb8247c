// A page of the wizard: a 495 x 311 frame in the page host that takes part in the page
// switch. ShowPage makes it current: it shows the frame and has the shell apply the page's
// row of the page table (banner texts, Back/Next bindings, button states and captions);
// a page that has set-up of its own does it after that. HidePage hides it. A switch is
// always the old page's HidePage followed by the new page's ShowPage.
#pragma once

#include <QFrame>
#include <cstddef>
#include <string>

#include "wizard/core/ShowDocument.h"

class QPushButton;
class TBannerFrame;
class TPageFrame;

// The six pages, in the order of the flow. Tables of the pages are indexed by PageIndex and
// hold kPageCount rows; each row names its page, and the build checks the order (PageTable.cpp).
enum class PageId { Welcome, Photos, Sound, Name, Compiler, Finish };
inline constexpr std::size_t kPageCount = static_cast<std::size_t>(PageId::Finish) + 1;
constexpr std::size_t PageIndex(PageId id) {
  return static_cast<std::size_t>(id);
}

// What a page may ask of the window that hosts it: the shared buttons, the show document,
// the pages by their place in the flow and the shell's few commands. Pages know the shell
// only through this, and no page knows another page's class.
class TPageHost {
 public:
  QPushButton* NextButton = nullptr;
  QPushButton* BackButton = nullptr;
  QPushButton* CancelButton = nullptr;
  QPushButton* PreviewButton = nullptr;
  // The show being made.
  lv::ShowDocument Show;

  virtual TPageFrame* Page(PageId id) = 0;
  // Applies page's row of the page table to its banner and the shared buttons.
  virtual void ApplyPageRow(TPageFrame& page) = 0;
  // Builds the show (Preview: the preview file) on the progress page; true on success.
  virtual bool Compile(bool Preview) = 0;
  virtual void CancelButtonClick() = 0;
  virtual std::string PreviewFileName() const = 0;

 protected:
  ~TPageHost() = default;
};

class TPageFrame : public QFrame {
  Q_OBJECT
 public:
  TPageFrame(TPageHost& host, QWidget* parent, PageId id, const QString& name);
  PageId Id() const { return id_; }
  // The banner heading the page; none on the Welcome page.
  TBannerFrame* Banner() const { return banner_; }

  virtual void ShowPage();
  virtual void HidePage() { hide(); }
  // This page's HidePage, then the ShowPage of the page the table names for Back or Next.
  virtual void BackClick();
  virtual void NextClick();
  // Empties the page for a new show (Photos, Sound and Name have something to empty).
  virtual void ResetPage() {}

 protected:
  TPageHost& Host() const { return host_; }
  // The page switch: this page's HidePage, then next's ShowPage.
  void SwitchTo(PageId next);
  // The banner aligned to the top of the page with the 2-pixel bevel directly below it.
  TBannerFrame* AddBanner(const QString& bannerName = QStringLiteral("BannerF"));
  QFrame* BannerSeparator = nullptr;

 private:
  TPageHost& host_;
  const PageId id_;
  TBannerFrame* banner_ = nullptr;
};
