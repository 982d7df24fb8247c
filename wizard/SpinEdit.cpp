/*
 * Lets the typed text stand apart from the spin box's value: validate admits digits outside the
 * range or no text, and SetTextReported writes the clamped number straight into the line edit, so
 * that textChanged passes it on as Change.
 */
#include "wizard/SpinEdit.h"

#include <QLineEdit>
#include <algorithm>

TSpinEdit::TSpinEdit(QWidget* parent) : QSpinBox(parent) {
  connect(lineEdit(), &QLineEdit::textChanged, this, &TSpinEdit::Change);
}

void TSpinEdit::SetMaxLength(int length) {
  lineEdit()->setMaxLength(length);
}

int TSpinEdit::TextValue() const {
  bool isNumber = false;
  const int typed = text().toInt(&isNumber);
  return isNumber ? typed : minimum();
}

QValidator::State TSpinEdit::validate(QString& text, int&) const {
  const bool digits = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
  return digits && text.size() <= lineEdit()->maxLength() ? QValidator::Acceptable
                                                          : QValidator::Invalid;
}

int TSpinEdit::valueFromText(const QString& text) const {
  bool isNumber = false;
  const int typed = text.toInt(&isNumber);
  return isNumber ? std::clamp(typed, minimum(), maximum()) : minimum();
}

void TSpinEdit::SetTextReported(int value) {
  const QString clamped = QString::number(std::clamp(value, minimum(), maximum()));
  if (clamped != text()) lineEdit()->setText(clamped);
}

void TSpinEdit::stepBy(int steps) {
  // Steps from the text, not from value(): with a range of 1 to 60, a typed 99 stepped up gives
  // 60, and an empty text counts as 1 and gives 2.
  SetTextReported(TextValue() + steps * singleStep());
}

void TSpinEdit::focusOutEvent(QFocusEvent* event) {
  if (text().isEmpty()) {
    clear();  // keeps the empty text through QSpinBox's own focus-out handling
  } else {
    SetTextReported(TextValue());
  }
  QSpinBox::focusOutEvent(event);
}
