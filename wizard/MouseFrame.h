// A panel or shape that passes on every press and release of a mouse button over it, with the
// button, the modifier keys and the position. A disabled one takes no mouse input.
#pragma once

#include <QFrame>

class TMouseFrame : public QFrame {
  Q_OBJECT
 public:
  using QFrame::QFrame;

 signals:
  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint position);
  void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint position);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};
