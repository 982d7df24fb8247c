// Fonts and colours shared by the wizard's windows.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

namespace lv {

// The wizard's face is "Tahoma" where installed, else the narrow Liberation Sans (the
// layout's fixed label sizes suit it better than a wide default sans). Heights are in
// pixels, as the layout was designed at 96 dpi.
inline QFont WizardFont(int pixelHeight = 11, bool bold = false) {
  QFont font;
  font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelHeight);
  font.setBold(bold);
  return font;
}

inline const QColor kWhite(255, 255, 255);

// Fills the widget's background with color.
inline void SetBackground(QWidget* widget, const QColor& color) {
  widget->setAutoFillBackground(true);
  QPalette pal = widget->palette();
  pal.setColor(QPalette::Window, color);
  widget->setPalette(pal);
}

}  // namespace lv
