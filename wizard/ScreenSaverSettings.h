// Screen Saver settings on Linux, in the place of the system's own on Windows: the shell's
// "install" verb starts "lvWizard --screen-saver-settings SHOW", which opens this window: the
// show's name, Preview, "Wait: N minutes", "On resume, lock the screen", OK, Cancel and
// Apply. The file manager opens a show with the same command (the menu entry "Lumivane Screen
// Saver Settings" of the shows' MIME type). OK and Apply keep a copy of the show in
// Lumivane's own folder (KeptShows.h), so a show received as a plain 0644 file works and its
// original may go, and install that copy through the idle watcher's core (the settings file,
// the autostart entry, the new settings handed to the running watcher; where xscreensaver
// runs, it is handed the show as well); Cancel writes nothing. Preview runs the show, or a
// runnable copy of it in the preview file. A failure is shown in the wizard's error box, what
// the user should know besides in its information box, and a show that cannot be the screen
// saver (moved, deleted, built for Windows) in the window's status line.
#pragma once

#include <QWidget>
#include <chrono>
#include <string>

#include "saver/SaverSettings.h"

class QCheckBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class TBannerFrame;
class TSpinEdit;

class TScreenSaverSettingsForm : public QWidget {
  Q_OBJECT
 public:
  // The window for the show at path, with the wait and the lock the settings file holds (the
  // defaults where it holds none). It deletes itself when closed.
  explicit TScreenSaverSettingsForm(const std::string& show, QWidget* parent = nullptr);

  // Installs the show with the wait and the lock shown. True when it was installed; else the
  // error box has said why not.
  bool ApplyClick();
  void OKClick();
  void CancelClick();
  void PreviewClick();

  TBannerFrame* BannerF;
  QFrame* BannerSep;
  QLabel* ShowLabel;
  QLineEdit* ShowName;
  QPushButton* Preview;
  QLabel* WaitLabel;
  TSpinEdit* WaitEdit;
  QLabel* MinutesLabel;
  QCheckBox* LockCheck;
  QLabel* Status;
  QFrame* ButtonSep;
  QPushButton* OK;
  QPushButton* Cancel;
  QPushButton* Apply;

 protected:
  // Escape is Cancel, as in the system's own dialogs.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Apply is enabled while the window's choice differs from what is installed.
  void Changed();
  // The wait to install: the minutes shown, or the file's own wait while they are the
  // minutes shown for it.
  std::chrono::milliseconds ChosenWait() const;
  // The status line and the buttons for what is installed now.
  void Refresh();

  std::string show_;  // absolute
  lv::saver::SaverSettings installed_;
  bool current_ = false;  // the installed show is show_ or its kept copy
  // The wait as the settings file holds it and the minutes the window shows for it: while
  // the user leaves the minutes alone, the file's wait (which may be a fraction of a
  // minute) is written back as it was.
  std::chrono::milliseconds loadedWait_;
  int loadedMinutes_ = 0;
};

namespace lv {

// What "lvWizard --screen-saver-settings SHOW" does: shows the settings window for the show.
TScreenSaverSettingsForm* OpenScreenSaverSettings(const std::string& show);

}  // namespace lv
