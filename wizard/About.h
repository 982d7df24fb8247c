// The about box, shown from the Welcome page: the product banner, links to the help and
// licence pages in the install folder, and OK. While it is shown the wizard takes no input.
#pragma once

#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class TLinkLabel;

class TAboutForm : public QWidget {
  Q_OBJECT
 public:
  explicit TAboutForm(QWidget* parent = nullptr);
  ~TAboutForm() override;

  // Run when the box is shown (the wizard is disabled) and whenever it is hidden (the wizard
  // is enabled and brought to the front).
  void FormShow();
  void FormHide();
  void OKClick();
  void LicenseClick();
  void HomePageClick();
  void SupportClick();
  void ReportbClick();

  QFrame* BannerPan;
  QLabel* Corvantis;
  QLabel* Lumivane;
  QLabel* Version;
  QLabel* AboutLogo;
  QFrame* ClientPan;
  TLinkLabel* HomePage;
  TLinkLabel* License;
  QFrame* ClienSep;
  QPushButton* OK;
  TLinkLabel* Support;
  TLinkLabel* Reportb;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label5;
  QLabel* Label6;
  QLabel* Label4;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
};

extern TAboutForm* AboutForm;
