// A spin edit: a numeric edit with up and down buttons. Unlike a plain QSpinBox its text may
// hold any number of up to maxLength digits while the user types, or nothing at all; the
// text is clamped to minimum..maximum when the editor loses the focus and when it is stepped.
// An empty text stays empty when the focus leaves.
#pragma once

#include <QSpinBox>

class TSpinEdit : public QSpinBox {
  Q_OBJECT
 public:
  explicit TSpinEdit(QWidget* parent);
  void SetMaxLength(int length);
  // The text read as a decimal integer, or the minimum when it is not one.
  int TextValue() const;

 signals:
  // Every change of the text by typing, stepping or clamping. setValue changes the text
  // without reporting it, so its owner's own changes never come back to it.
  void Change();

 protected:
  QValidator::State validate(QString& text, int& pos) const override;
  int valueFromText(const QString& text) const override;
  void stepBy(int steps) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void SetTextReported(int value);
};
