// The wizard's standard dialogs: file open and save, colour, the error and information boxes.
// Tests answer them through SetTestHooks instead of driving real modal dialogs.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace lv::dialogs {

struct FileDialogSpec {
  enum class Kind { Open, OpenMany, Save };
  Kind kind = Kind::Open;
  QString title;
  QString filter;  // Qt filter text, e.g. "Sounds (*.wav)"
};

// The chosen paths, in the order the dialog lists them; empty when cancelled.
QStringList RunFileDialog(QWidget* parent, const FileDialogSpec& request);
// The chosen colour; nothing when cancelled.
std::optional<QColor> RunColorDialog(QWidget* parent, const QColor& initial);
// The standard error box.
void ShowError(QWidget* parent, const QString& message);
// The standard information box.
void ShowInformation(QWidget* parent, const QString& message);

struct TestHooks {
  std::function<QStringList(const FileDialogSpec&)> file;
  std::function<std::optional<QColor>(const QColor&)> color;
  std::function<void(const QString&)> error;
  std::function<void(const QString&)> information;
};
// While a hook is set, the matching function above calls it instead of opening a dialog.
void SetTestHooks(TestHooks hooks);

}  // namespace lv::dialogs
