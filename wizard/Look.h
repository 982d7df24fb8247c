// Fonts and colours shared by the wizard's windows.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

namespace lv {

// The wizard's face, "Tahoma", at a height in pixels (the layout was designed at 96 dpi).
// On Windows it is the system's own Tahoma. On Linux the first call makes sure the face
// resolves: where fontconfig knows no Tahoma, the metric-compatible one of Wine's fonts is
// registered for this process, from the install folder when a copy lies there, else from
// Wine's own font folder. Without either the narrow Liberation Sans stands in.
QFont WizardFont(int pixelHeight = 11, bool bold = false);
// Makes WizardFont() the face of every window of the program: the pages, and the menus,
// message boxes and dialogs, for which the system would otherwise choose faces of its own.
void UseWizardFont();

inline const QColor kWhite(255, 255, 255);

// Fills the widget's background with color.
inline void SetBackground(QWidget* widget, const QColor& color) {
  widget->setAutoFillBackground(true);
  QPalette pal = widget->palette();
  pal.setColor(QPalette::Window, color);
  widget->setPalette(pal);
}

}  // namespace lv
