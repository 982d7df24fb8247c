// The about box, shown from the Welcome page.
#pragma once

#include <QWidget>

class TAboutForm : public QWidget {
  Q_OBJECT
 public:
  explicit TAboutForm(QWidget* parent = nullptr);
};

extern TAboutForm* AboutForm;
