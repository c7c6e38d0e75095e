/*
 * Puts up a message with three buttons and turns the choice into two shared flags plus the dialog
 * result. Overwrite and Append set the append flag and accept, while Cancel goes through reject(),
 * the one place that raises the cancel flag. Building the dialog lowers that flag again, so a
 * caller reads the answer after this dialog closes and before another is built.
 */
#include "logbook/gpsmlog.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/ui/windowkeys.h"

namespace bw {

// One object for the whole program, made on the first call and handed out by reference, so writing
// through the result changes the shared answer.
ExistingFileAnswer& ExistingFile() {
  static ExistingFileAnswer answer;
  return answer;
}

gpsmlog::gpsmlog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("gpsmlog"));
  setWindowTitle(QStringLiteral("GPS"));
  auto* label = new QLabel(QStringLiteral("File already exists"), this);
  label->setObjectName(QStringLiteral("Label1"));
  auto button = [this](const char* name, const char* text) {
    auto* b = new QPushButton(QLatin1String(text), this);
    b->setObjectName(QLatin1String(name));
    return b;
  };
  QPushButton* cancel = button("Command1", "&Cancel");
  QPushButton* overwrite = button("Command2", "&Overwrite");
  QPushButton* append = button("Command3", "&Append");
  auto* row = new QHBoxLayout;
  row->addWidget(cancel);
  row->addWidget(overwrite);
  row->addWidget(append);
  auto* main = new QVBoxLayout(this);
  main->addWidget(label);
  main->addLayout(row);
  connect(cancel, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(overwrite, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(append, &QPushButton::clicked, this, [this] { Command3_Click(); });

  SetTexts_gpsmlog(this);
  // The dialog has no other way out: Enter overwrites, Escape cancels.
  ui::SetWindowButtons(this, overwrite, cancel);
  adjustSize();
  setFixedSize(sizeHint());
  // Centres the dialog with the size just fixed: 300 wide on a 1920 wide screen gives x = 810.
  if (const QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect g = s->geometry();
    move((g.width() - width()) / 2, (g.height() - height()) / 2);
  }
  // ExistingFileAppend is not reset here and may still hold an earlier answer, so test the cancel
  // flag first.
  ExistingFile().ExistingFileCancel = false;
}

void gpsmlog::Command1_Click() { reject(); }

void gpsmlog::reject() {
  // Every way out other than Overwrite and Append is Cancel.
  ExistingFile().ExistingFileCancel = true;
  QDialog::reject();
}

void gpsmlog::Command2_Click() {
  ExistingFile().ExistingFileAppend = false;
  accept();
}

void gpsmlog::Command3_Click() {
  ExistingFile().ExistingFileAppend = true;
  accept();
}

}  // namespace bw
