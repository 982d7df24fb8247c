/*
 * Builds the wizard's labels, links, bevels and buttons at their designed places and works out how
 * much room text needs. Measuring runs in layers: TextSizeAt measures one text at one scale,
 * NeededSize takes the largest result over TextScales, and FitText grows a label to it. Text, font
 * and wrapping have to be set before fitting, because the measurement reads them from the label.
 * BreakLineInto and FlowSentence then arrange already built labels into running sentences.
 */
#include "wizard/Labels.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QtMath>

#include "platform/System.h"
#include "wizard/Look.h"

namespace lv {
namespace {

void SetColor(QLabel* label, const QColor& color) {
  // An invalid colour, AddLabel's default, leaves the palette alone, so the label keeps the text
  // colour it inherits.
  if (!color.isValid()) return;
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, color);
  label->setPalette(pal);
}

}  // namespace

QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, const QRect& box,
                 LabelSize size, const std::optional<QFont>& font, const QColor& color) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setWordWrap(size == LabelSize::Wrapped);
  if (font) label->setFont(*font);
  SetColor(label, color);
  if (size == LabelSize::ToText) {
    label->move(box.topLeft());
    SizeToText(label);
  } else {
    // FitText judges from the label's current height whether it was designed for one line, so the
    // box is applied first.
    label->setGeometry(box);
    FitText(label);
  }
  return label;
}

QList<qreal> TextScales(const QWidget* widget) {
  QList<qreal> scales = {1.0, 1.5};
  if (!scales.contains(widget->devicePixelRatioF())) scales.append(widget->devicePixelRatioF());
  return scales;
}

QSize TextSizeAt(const QFont& font, const QString& text, qreal scale, int width) {
  QFont scaled = font;
  // pixelSize() is -1 for a font set in points, which is then scaled by its point size instead.
  if (font.pixelSize() > 0) {
    scaled.setPixelSize(qRound(font.pixelSize() * scale));
  } else {
    scaled.setPointSizeF(font.pointSizeF() * scale);
  }
  const QFontMetricsF metrics(scaled);
  // Wrapping happens at the scaled width and the result is divided back: at scale 1.5 a width of
  // 200 wraps at 300, and a measured 100 becomes 66.7, rounded up to 67. Without a width, 1e6
  // stands for unlimited room.
  const qreal wide = width > 0 ? width * scale : 1e6;
  QRectF room =
      metrics.boundingRect(QRectF(0, 0, wide, 1e6), width > 0 ? int(Qt::TextWordWrap) : 0, text);
  // One line is cut only where its ink is: the last letter's right bearing may lie outside.
  if (width <= 0) room.setWidth(qMin(room.width(), qMax(0.0, metrics.boundingRect(text).right())));
  return {qCeil(room.width() / scale), qCeil(room.height() / scale)};
}

namespace {

// The room text takes at every scale at once.
QSize NeededSize(const QLabel* label, int width) {
  // Width and height are maximised separately, so the two may come from different scales.
  QSize needed(0, 0);
  for (const qreal scale : TextScales(label)) {
    needed = needed.expandedTo(TextSizeAt(label->font(), label->text(), scale, width));
  }
  return needed;
}

}  // namespace

void FitText(QLabel* label) {
  if (label->text().isEmpty()) return;
  const int room = label->parentWidget() != nullptr ? label->parentWidget()->width() - label->x()
                                                    : QWIDGETSIZE_MAX;
  // Designed for one line: less than a line and a half high (the lines of a face that is not
  // the designed one may be a pixel or two taller).
  const bool oneLine = 2 * label->height() < 3 * label->fontMetrics().lineSpacing();
  QSize needed = NeededSize(label, 0);
  // A wrapping label of one line first tries to widen and wraps at the parent's edge only when
  // that is not enough; one of several lines keeps its designed width and grows in height.
  if (label->wordWrap() && (!oneLine || needed.width() > room)) {
    const int width = oneLine ? room : label->width();
    needed = NeededSize(label, width);
    needed.setWidth(width);
  }
  // expandedTo prevents shrinking, while boundedTo stops the growth at the parent's right edge, so
  // a text that may not wrap can still be cut there.
  label->resize(label->size().expandedTo(needed.boundedTo({room, QWIDGETSIZE_MAX})));
}

void SizeToText(QLabel* label) {
  // adjustSize may also shrink the label, which FitText alone would not do after a text became
  // shorter.
  label->adjustSize();
  FitText(label);
}

bool BreakLineInto(QLabel* line, QLabel* next) {
  // The line must have a parent here; FitText also copes with a label that has none.
  const int room = line->parentWidget()->width() - line->x();
  QString moved;
  while (NeededSize(line, 0).width() > room) {
    QString text = line->text();
    const qsizetype space = text.lastIndexOf(QLatin1Char(' '));
    // The first word stays even if it alone is too wide, so the loop ends on a text without a
    // space to break at.
    if (space <= 0) break;
    // Words come off the end one at a time and go in front of those already moved: "manual", then
    // "the manual".
    moved = moved.isEmpty() ? text.mid(space + 1) : text.mid(space + 1) + QLatin1Char(' ') + moved;
    text.truncate(space);
    line->setText(text);
  }
  if (moved.isEmpty()) return false;
  SizeToText(line);
  next->setText(moved);
  SizeToText(next);
  return true;
}

void FlowSentence(std::initializer_list<QLabel*> pieces) {
  const QLabel* before = nullptr;
  for (QLabel* piece : pieces) {
    if (before != nullptr) {
      const QFontMetrics metrics = before->fontMetrics();
      const bool punctuation = !piece->text().isEmpty() && piece->text().front().isPunct();
      const int space = punctuation ? 0 : metrics.horizontalAdvance(QLatin1Char(' '));
      // The text's advance counts, not the label's width, which may have been grown. From x 10
      // with an advance of 50 and a space of 3, a word starts at 63 and a full stop at 60. Each
      // piece builds on the new place of the one before, so the texts must be final and the pieces
      // given in reading order.
      piece->move(before->x() + metrics.horizontalAdvance(before->text()) + space, piece->y());
    }
    // A label grown for a larger scale may reach under the next piece: links stay on top,
    // so every click on a link's text reaches it.
    if (piece->inherits("TLinkLabel")) piece->raise();
    before = piece;
  }
}

QFrame* AddSeparator(QWidget* parent, const char* name, const QRect& box) {
  auto* line = new QFrame(parent);
  line->setObjectName(QString::fromLatin1(name));
  line->setGeometry(box);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

QPushButton* AddButton(QWidget* parent, const char* name, const QString& caption,
                       const QRect& box) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(box);
  // In a dialog, Qt makes push buttons auto-default unless told otherwise.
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
  // Sizing comes last because it measures with the font set above.
  lv::SizeToText(this);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // A press that is dragged off the link before the release does not count as a click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit clicked();
  }
}
