/*
 * Re-emits presses and releases as signals without calling the base handlers, so the parent does
 * not receive them.
 */
#include "wizard/MouseFrame.h"

#include <QMouseEvent>

void TMouseFrame::mousePressEvent(QMouseEvent* event) {
  emit MouseDown(event->button(), event->modifiers(), event->position().toPoint());
}

void TMouseFrame::mouseReleaseEvent(QMouseEvent* event) {
  emit MouseUp(event->button(), event->modifiers(), event->position().toPoint());
}
