#include "wizard/Dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace lv::dialogs {
namespace {

TestHooks& Hooks() {
  static TestHooks hooks;
  return hooks;
}

// The system's own file dialog, whose answers Qt writes with '/' between the names.
QStringList AskForFiles(QWidget* parent, const FileDialogSpec& request) {
  // The open dialogs accept only existing files in existing folders; the save dialog asks
  // nothing before an existing file is chosen.
  switch (request.kind) {
    case FileDialogSpec::Kind::Open: {
      const QString path = QFileDialog::getOpenFileName(parent, request.title, {}, request.filter);
      return path.isEmpty() ? QStringList() : QStringList{path};
    }
    case FileDialogSpec::Kind::OpenMany:
      return QFileDialog::getOpenFileNames(parent, request.title, {}, request.filter);
    case FileDialogSpec::Kind::Save: {
      const QString path = QFileDialog::getSaveFileName(parent, request.title, {}, request.filter,
                                                        nullptr, QFileDialog::DontConfirmOverwrite);
      return path.isEmpty() ? QStringList() : QStringList{path};
    }
  }
  return {};
}

// A message box with the program's name as its title and OK, or the test's hook for it.
void ShowBox(const std::function<void(const QString&)>& hook, QMessageBox::Icon icon,
             QWidget* parent, const QString& message) {
  if (hook) {
    hook(message);
    return;
  }
  QMessageBox box(icon, QApplication::applicationName(), message, QMessageBox::Ok, parent);
  box.exec();
}

}  // namespace

void SetTestHooks(TestHooks hooks) {
  Hooks() = std::move(hooks);
}

QStringList RunFileDialog(QWidget* parent, const FileDialogSpec& request) {
  if (Hooks().file) return Hooks().file(request);
  // The boxes show the chosen paths as the system writes them ('\\' on Windows).
  QStringList chosen = AskForFiles(parent, request);
  for (QString& path : chosen) path = QDir::toNativeSeparators(path);
  return chosen;
}

std::optional<QColor> RunColorDialog(QWidget* parent, const QColor& initial) {
  if (Hooks().color) return Hooks().color(initial);
  const QColor chosen = QColorDialog::getColor(initial, parent);
  return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
}

void ShowError(QWidget* parent, const QString& message) {
  ShowBox(Hooks().error, QMessageBox::Critical, parent, message);
}

void ShowInformation(QWidget* parent, const QString& message) {
  ShowBox(Hooks().information, QMessageBox::Information, parent, message);
}

}  // namespace lv::dialogs
