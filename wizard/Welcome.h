// The Welcome page: the first page at start and after New. The product name opens the
// about box; "Tell a friend" opens its link file.
#pragma once

#include "wizard/Page.h"

class QLabel;
class TLinkLabel;

class TWelcomeFrame : public TPageFrame {
  Q_OBJECT
 public:
  TWelcomeFrame(TPageHost& host, QWidget* parent);
  void AboutClick();
  void TellfClick();

  QLabel* Lumivane;
  QLabel* Version;
  QLabel* NextLabel;
  QLabel* WelcomeImage;
  TLinkLabel* About;
  QLabel* Label1;
  QLabel* Label1Tail;  // the first line's last words, where they do not fit on it
  QLabel* Label2;
  TLinkLabel* Tellf;
};
