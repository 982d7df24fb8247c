#include "Dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace lv::dialogs {
namespace {

TestHooks& Hooks() {
  static TestHooks hooks;
  return hooks;
}

}  // namespace

void SetTestHooks(TestHooks hooks) {
  Hooks() = std::move(hooks);
}

QStringList RunFileDialog(QWidget* parent, const FileDialogSpec& spec) {
  if (Hooks().file) return Hooks().file(spec);
  // The open dialogs accept only existing files in existing folders; the save dialog asks
  // nothing before an existing file is chosen.
  switch (spec.kind) {
    case FileDialogSpec::Kind::Open: {
      const QString path = QFileDialog::getOpenFileName(parent, spec.title, {}, spec.filter);
      return path.isEmpty() ? QStringList() : QStringList{path};
    }
    case FileDialogSpec::Kind::OpenMany:
      return QFileDialog::getOpenFileNames(parent, spec.title, {}, spec.filter);
    case FileDialogSpec::Kind::Save: {
      const QString path = QFileDialog::getSaveFileName(parent, spec.title, {}, spec.filter,
                                                        nullptr, QFileDialog::DontConfirmOverwrite);
      return path.isEmpty() ? QStringList() : QStringList{path};
    }
  }
  return {};
}

std::optional<QColor> RunColorDialog(QWidget* parent, const QColor& initial) {
  if (Hooks().color) return Hooks().color(initial);
  const QColor chosen = QColorDialog::getColor(initial, parent);
  return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
}

void ShowError(QWidget* parent, const QString& message) {
  if (Hooks().error) {
    Hooks().error(message);
    return;
  }
  QMessageBox::critical(parent, QApplication::applicationName(), message);
}

}  // namespace lv::dialogs
