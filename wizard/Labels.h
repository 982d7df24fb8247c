// The labels of the wizard's pages and windows: plain labels placed as designed, link labels,
// and the link files they open from the install folder; and the bevels and buttons placed
// beside them.
#pragma once

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QRect>
#include <initializer_list>
#include <optional>

namespace lv {

inline const QColor kLinkColor(94, 142, 193);

// How a label takes its size: from its text, or from its designed box, on one line or
// wrapped at the box's width.
enum class LabelSize { ToText, Fixed, Wrapped };

// A plain-text label named `name` at box's top-left, in its parent's font unless one is
// given, and in `color` when that is valid, sized as `size` says; then grown where its text
// needs more room (FitText).
QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, const QRect& box,
                 LabelSize size, const std::optional<QFont>& font = {}, const QColor& color = {});

// The screen's pixels per designed pixel at which every text must show whole: 1 (96 dpi),
// 1.5 (144 dpi) and the screen's own.
QList<qreal> TextScales(const QWidget* widget);
// The room, in designed pixels, that text takes in font drawn at scale: the font at scale
// times its size, as the system draws it on that screen, measured and scaled back, rounded
// up. On one line (as far as its ink reaches), or wrapped at width designed pixels when
// width > 0.
QSize TextSizeAt(const QFont& font, const QString& text, qreal scale, int width = 0);
// Grows label, never shrinks it, so that its whole text shows at every TextScales: a label
// of one line widens up to its parent's right edge (a word-wrapped one then takes more
// lines), a label designed over several lines takes more lines below. Where the text fits,
// the label keeps its size.
void FitText(QLabel* label);
// A label that sizes itself to its text: its text's size, then FitText.
void SizeToText(QLabel* label);
// Where the first line of a sentence, `line`, does not fit its parent from its place at every
// TextScales, moves its last words, as few as it takes, into `next`, the label that opens the
// sentence's next line, and sizes both to their texts. True when words moved; `next` is left
// as it was otherwise.
bool BreakLineInto(QLabel* line, QLabel* next);
// The bold "Arial" of the product titles ("Arial Black" when black), falling back to the
// metric-compatible Liberation Sans.
QFont HeadingFont(int pixelHeight, bool black);

// Lays out one line of a sentence made of labels and links so that it reads as one: the first
// piece stays where it is, each next piece follows the text of the one before at a word space
// of that one's font, or directly when it starts with a punctuation mark. Links lie above the
// plain pieces.
void FlowSentence(std::initializer_list<QLabel*> pieces);

// A bevel: a sunken horizontal line named `name` across box.
QFrame* AddSeparator(QWidget* parent, const char* name, const QRect& box);

// A push button named `name` with caption, placed at box; it is never a default button, so
// Enter has no window-wide meaning.
QPushButton* AddButton(QWidget* parent, const char* name, const QString& caption, const QRect& box);

// Opens a file of the install folder, given by its bare name, with the shell's "open", the
// install folder being the working directory: a link works whatever the current directory.
void OpenLinkFile(const char* name);

}  // namespace lv

// A label that reads as a link: underlined, in its colour, with the hand cursor; a click on
// it emits clicked(). It sizes itself to its text.
class TLinkLabel : public QLabel {
  Q_OBJECT
 public:
  TLinkLabel(QWidget* parent, const char* name, const QString& caption, const QPoint& at,
             const QColor& color = lv::kLinkColor, bool bold = false);

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};
