#include "wizard/Labels.h"

#include <QMouseEvent>

#include "platform/System.h"
#include "wizard/Look.h"

namespace lv {
namespace {

void SetColor(QLabel* label, const QColor& color) {
  if (!color.isValid()) return;
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, color);
  label->setPalette(pal);
}

}  // namespace

QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, const QRect& box,
                 bool fixed, const std::optional<QFont>& font, const QColor& color) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  if (font) label->setFont(*font);
  SetColor(label, color);
  if (fixed) {
    label->setGeometry(box);
  } else {
    label->move(box.topLeft());
    label->adjustSize();
  }
  return label;
}

void FlowSentence(std::initializer_list<QLabel*> pieces) {
  const QLabel* before = nullptr;
  for (QLabel* piece : pieces) {
    if (before != nullptr) {
      const QFontMetrics metrics = before->fontMetrics();
      const bool punctuation = !piece->text().isEmpty() && piece->text().front().isPunct();
      const int space = punctuation ? 0 : metrics.horizontalAdvance(QLatin1Char(' '));
      piece->move(before->x() + metrics.horizontalAdvance(before->text()) + space, piece->y());
    }
    before = piece;
  }
}

QPushButton* AddButton(QWidget* parent, const char* name, const QString& caption,
                       const QRect& box) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(box);
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

QFont HeadingFont(int pixelHeight, bool black) {
  QFont font;
  font.setFamilies({black ? QStringLiteral("Arial Black") : QStringLiteral("Arial"),
                    QStringLiteral("Liberation Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelHeight);
  font.setWeight(black ? QFont::Black : QFont::Bold);
  return font;
}

void OpenLinkFile(const char* name) {
  platform::ShellExecute(platform::ShellVerb::Open, name, platform::InstallFolder());
}

}  // namespace lv

TLinkLabel::TLinkLabel(QWidget* parent, const char* name, const QString& caption, const QPoint& at,
                       const QColor& color, bool bold)
    : QLabel(caption, parent) {
  setObjectName(QString::fromLatin1(name));
  setTextFormat(Qt::PlainText);
  QFont font = lv::WizardFont(11, bold);
  font.setUnderline(true);
  setFont(font);
  lv::SetColor(this, color);
  setCursor(Qt::PointingHandCursor);
  move(at);
  adjustSize();
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit clicked();
  }
}
