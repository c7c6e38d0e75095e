/*
 * Edits the sound switch and the five sound file names held in the shared settings. The
 * constructor copies the settings into the controls; typing, browsing or double-clicking then
 * changes only the controls until Ok writes them all back, while Cancel closes without writing.
 * Both ways of picking a file go through one chooser, which can be replaced for all instances. The
 * menu entry is disabled when the window is built and enabled again once, on close or destruction.
 */
#include "guidance/gpssound.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "geodesy/windowfields.h"
#include "platform/help/help.h"
#include "platform/ui/windowkeys.h"
#include "store/state.h"

namespace bw {

namespace {

constexpr int kHelpTopic = 1046;
const QString kMenuItem = QStringLiteral("f_sound");

// Kept in a function-local static, built on first use and shared by every instance; while it holds
// no function, ChooseSoundFile opens the Qt dialog.
gpssound::FileChooser& Chooser() {
  static gpssound::FileChooser chooser;
  return chooser;
}

// Maps a row to its setting: 0 gives SoundWelcome, 4 gives SoundProximity and 5 gives null. The
// order must match the names list in the constructor, or a file would load and save under another
// sound. The result is dereferenced unchecked below, so callers must stay within 0 to 4.
QString* SettingOf(int field) {
  auto& s = shared().settings;
  QString* values[] = {&s.SoundWelcome, &s.SoundGoodbye, &s.SoundAnchor, &s.SoundApproach, &s.SoundProximity};
  return field >= 0 && field < 5 ? values[field] : nullptr;
}

}  // namespace

void gpssound::setFileChooser(FileChooser chooser) { Chooser() = std::move(chooser); }

gpssound::gpssound(QWidget* parent) : QWidget(parent), sound_(new QCheckBox(this)) {
  setObjectName(QStringLiteral("gpssound"));
  sound_->setObjectName(QStringLiteral("sound"));
  auto* g = new QGridLayout(this);
  g->addWidget(sound_, 0, 0, 1, 3);
  const char* names[] = {"welcome", "goodbye", "anchor", "approach", "proximity"};
  for (int i = 0; i < 5; ++i) {
    auto* caption = new QLabel(this);
    caption->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    auto* field = new QLineEdit(this);
    field->setObjectName(QLatin1String(names[i]));
    field->setMinimumWidth(220);
    field->installEventFilter(this);
    auto* browseButton = new QPushButton(QStringLiteral("...."), this);
    // Rows 0 to 4 get Command3 to Command7, which leaves Command1 and Command2 to Ok and Cancel.
    browseButton->setObjectName(QStringLiteral("Command%1").arg(i + 3));
    browseButton->setMaximumWidth(36);
    connect(browseButton, &QPushButton::clicked, this, [this, i] { browse(i); });
    fields_[size_t(i)] = field;
    g->addWidget(caption, i + 1, 0);
    g->addWidget(field, i + 1, 1);
    g->addWidget(browseButton, i + 1, 2);
  }
  auto* ok = new QPushButton(this);
  ok->setObjectName(QStringLiteral("Command1"));
  auto* cancel = new QPushButton(this);
  cancel->setObjectName(QStringLiteral("Command2"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  g->addLayout(buttons, 6, 0, 1, 3);
  connect(ok, &QPushButton::clicked, this, &gpssound::Command1_Click);
  connect(cancel, &QPushButton::clicked, this, &gpssound::Command2_Click);

  // Load.
  SetHelpContext(this, kHelpTopic);
  SetMainMenuEnabled(kMenuItem, false);
  SetTexts_gpssound(this);
  ui::SetWindowButtons(this, ok, cancel);
  sound_->setChecked(shared().settings.SoundEnabled != 0);
  for (int i = 0; i < 5; ++i) fields_[size_t(i)]->setText(*SettingOf(i));
}

gpssound::~gpssound() {
  if (!unloaded_) Unload();
}

void gpssound::closeEvent(QCloseEvent* event) {
  if (!unloaded_) Unload();
  QWidget::closeEvent(event);
}

void gpssound::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  UseFixedDialogFrame(this);
}

void gpssound::Unload() {
  unloaded_ = true;
  SetMainMenuEnabled(kMenuItem, true);
}

QString gpssound::ChooseSoundFile() {
  if (Chooser()) return Chooser()(this);
  return QFileDialog::getOpenFileName(this, QString(), QDir::currentPath(), QStringLiteral("Soundfiles (*.WAV *.wav)"));
}

void gpssound::browse(int field) {
  if (field < 0 || field >= 5) return;
  // From a browse button a cancelled dialog empties the field: the way to choose no sound.
  fields_[size_t(field)]->setText(ChooseSoundFile());
}

bool gpssound::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    for (QLineEdit* f : fields_) {
      if (f != watched) continue;
      // A double-click changes the field only when a file was chosen.
      const QString file = ChooseSoundFile();
      if (!file.isEmpty()) f->setText(file);
      // Consumes the event even after a cancel, so the line edit does not also select the word
      // under the mouse.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void gpssound::Command1_Click() {
  // On is stored as -1; loading accepts any non-zero value as on.
  shared().settings.SoundEnabled = sound_->isChecked() ? -1 : 0;
  for (int i = 0; i < 5; ++i) *SettingOf(i) = fields_[size_t(i)]->text();
  CloseChildWindow(this);
}

void gpssound::Command2_Click() { CloseChildWindow(this); }

}  // namespace bw
