/*
 * Runs the modal pads and the sliders that edit a line edit owned by another window. OpenNumberPad
 * and OpenKeyboard store the field as KeyboardTarget before the pad is shown; the pad's first show
 * copies the text in, the keys change only that copy, and done() writes it back. The sliders work
 * the other way: each move writes to slcontrol at once, and only Escape puts the starting value
 * back. In both, loaded_ marks that the first show has read the field.
 */
#include "store/keypads/keypads.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/keypads/keypadlogic.h"
#include "store/numbers.h"
#include "store/state.h"

namespace bw {

namespace {
constexpr int kNoFieldLimit = 32767;  // QLineEdit's own default
}

// ---- pads ----------------------------------------------------------------------------

KeypadWindow::KeypadWindow(QWidget* parent, bool numeric) : QDialog(parent), numeric_(numeric) {
  text_ = new QLineEdit(this);
  text_->setObjectName(QStringLiteral("Text1"));
  // A pad has no Ok or Cancel: Enter and Esc press none of its keys.
  ui::SetWindowButtons(this, nullptr, nullptr);
}

// The index only forms the object name; the character typed is bound into the click handler. The
// caller places the returned button in its layout.
QPushButton* KeypadWindow::addKey(int index, const QString& caption, QChar typed) {
  auto* b = new QPushButton(caption, this);
  b->setObjectName(QStringLiteral("Command1(%1)").arg(index));
  // The key must not take the focus, or the field would lose its selection.
  b->setFocusPolicy(Qt::NoFocus);
  b->setAutoDefault(false);
  connect(b, &QPushButton::clicked, this, [this, typed] { typeKey(typed); });
  return b;
}

void KeypadWindow::typeKey(QChar c) {
  // Without a selection selectionStart() is -1, so the caret position is used instead.
  const int start = text_->hasSelectedText() ? text_->selectionStart() : text_->cursorPosition();
  const int length = text_->hasSelectedText() ? int(text_->selectedText().size()) : 0;
  const auto next =
      keypads::InsertKey(text_->text(), start, length, c,
                         numeric_ ? keypads::PadKind::Number : keypads::PadKind::Keyboard, text_->maxLength());
  if (!next) {
    ui::Beep();
    return;
  }
  text_->setText(*next);
  // setText moves the caret to the end; this puts it back just after the typed character, so
  // typing can go on in the middle of a text.
  text_->setCursorPosition(start + 1);
}

void KeypadWindow::showEvent(QShowEvent* e) {
  // The base class may place the dialog itself, so the centring has to follow it.
  QDialog::showEvent(e);
  if (!loaded_) load();
  if (parentWidget()) {
    const QWidget* w = parentWidget()->window();
    move(w->mapToGlobal(w->rect().center()) - rect().center());
  }
}

void KeypadWindow::load() {
  loaded_ = true;
  target_ = shared().keypads.KeyboardTarget;
  QString t = target_ ? target_->text() : QString();
  // The replacement goes back like an edit: closing the pad without pressing a key leaves this "0"
  // in the field.
  if (numeric_ && !IsNumeric(t)) t = QStringLiteral("0");
  // The pad holds no more than the field takes: a longer text would be cut, unseen, when
  // the field gets it back.
  const auto kind = numeric_ ? keypads::PadKind::Number : keypads::PadKind::Keyboard;
  text_->setMaxLength(keypads::PadMaxLength(kind, target_ ? target_->maxLength() : kNoFieldLimit));
  // A password stays hidden on the pad as well.
  if (target_ && target_->echoMode() != QLineEdit::Normal) text_->setEchoMode(target_->echoMode());
  text_->setText(t);
  text_->setFocus();
  SelectAllText(text_);
}

// accept(), reject() and the window's close button all end here. A pad that was never shown has no
// text loaded and must not clear the field, and a field deleted meanwhile leaves target_ null.
void KeypadWindow::done(int r) {
  // Closing the pad in any way hands the edited text to the field.
  if (loaded_ && !written_ && target_) {
    // Set before the write, so that a handler of the field's change signal that closes the pad
    // again causes no second write.
    written_ = true;
    target_->setText(text_->text());
  }
  QDialog::done(r);
}

gpskey::gpskey(QWidget* parent) : KeypadWindow(parent, false) {
  setObjectName(QStringLiteral("gpskey"));
  text_->setMaxLength(keypads::kKeyboardMaxLength);  // until load() takes the field's own limit
  auto* grid = new QGridLayout;
  // Three rows of 13: 0 to 25 are letters, 26 to 35 digits, then "-", "_" and the blank. Key 26,
  // the "0", starts the third row.
  for (int i = 0; i < 39; ++i) {
    QString caption;
    QChar typed(u' ');
    if (i < 26)
      typed = QChar(u'A' + i);
    else if (i < 36)
      typed = QChar(u'0' + (i - 26));
    else if (i == 36)
      typed = QChar(u'-');
    else if (i == 37)
      typed = QChar(u'_');
    // Key 38 keeps an empty caption but still types the space set above.
    if (i < 38) caption = typed;
    grid->addWidget(addKey(i, caption, typed), i / 13, i % 13);
  }
  auto* v = new QVBoxLayout(this);
  v->addWidget(text_);
  v->addLayout(grid);
}

gpsnum::gpsnum(QWidget* parent) : KeypadWindow(parent, true) {
  setObjectName(QStringLiteral("gpsnum"));
  // Digit d has index 26 + d, as on the letter keyboard. The row counts down from 2: for 7 it is 2
  // - 6 / 3 = 0 and the column 6 % 3 = 0, the top left corner.
  auto* grid = new QGridLayout;
  // 7 8 9 / 4 5 6 / 1 2 3 / 0 - .
  for (int d = 1; d <= 9; ++d)
    grid->addWidget(addKey(26 + d, QString::number(d), QChar(u'0' + d)), 2 - (d - 1) / 3, (d - 1) % 3);
  grid->addWidget(addKey(26, QStringLiteral("0"), QChar(u'0')), 3, 0);
  // Not made with addKey, because this key rewrites the whole text instead of typing a character.
  auto* sign = new QPushButton(QStringLiteral("-"), this);
  sign->setObjectName(QStringLiteral("Command2"));
  sign->setFocusPolicy(Qt::NoFocus);
  sign->setAutoDefault(false);
  connect(sign, &QPushButton::clicked, this, &gpsnum::changeSign);
  grid->addWidget(sign, 3, 1);
  // The decimal key types the locale's own separator, which is what the field reads.
  const QChar sep = shared().settings.DecimalSeparator;
  grid->addWidget(addKey(36, QString(sep), sep), 3, 2);
  auto* v = new QVBoxLayout(this);
  v->addWidget(text_);
  v->addLayout(grid);
}

void gpsnum::changeSign() { text_->setText(keypads::ChangeSign(text_->text())); }

namespace {

template <typename Pad>
void openPad(QLineEdit* field) {
  // Must come before exec(): the pad reads the target when it is first shown. A null field still
  // opens a pad, without a parent and with nothing to write back.
  shared().keypads.KeyboardTarget = field;
  Pad pad(field ? field->window() : nullptr);
  pad.exec();
}

}  // namespace

void OpenNumberPad(QLineEdit* field) { openPad<gpsnum>(field); }
void OpenKeyboard(QLineEdit* field) { openPad<gpskey>(field); }

// Returns a reference so that the program can assign its calendar; until then the function is
// empty and OpenCalendar does nothing.
std::function<void(QLineEdit*)>& CalendarOpener() {
  static std::function<void(QLineEdit*)> opener;
  return opener;
}

void OpenCalendar(QLineEdit* field) {
  if (CalendarOpener()) CalendarOpener()(field);
}

// ---- sliders -------------------------------------------------------------------------

SliderWindow::SliderWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Enter degrees"));
  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setObjectName(QStringLiteral("Slider1"));
  slider_->installEventFilter(this);
  // Enter and Esc are the slider's own keys (below); the window has no buttons.
  ui::SetWindowButtons(this, nullptr, nullptr);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->addWidget(slider_);
  connect(slider_, &QSlider::valueChanged, this, [this](int value) {
    // While load() positions the slider loaded_ is still false, so a value pinned to the range
    // does not overwrite the field before the user moves anything.
    if (loaded_) write(value);
  });
}

void SliderWindow::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (loaded_) return;
  // This happens before load() takes the starting value, so Escape brings back the 0 and not the
  // original text.
  if (slcontrol && !IsNumeric(slcontrol->text())) slcontrol->setText(QStringLiteral("0"));
  load();
  loaded_ = true;
  slider_->setFocus();
}

// Enter only closes, since each move has already been written. Escape restores first and then
// closes; closing the window by its title bar keeps the last value.
bool SliderWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == slider_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      accept();
      return true;
    }
    if (key == Qt::Key_Escape) {
      restore();
      reject();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

gpsslidm::gpsslidm(QWidget* parent) : SliderWindow(parent) {
  setObjectName(QStringLiteral("gpsslidm"));
  // Hundredths of a minute, so 5999 stands for 59.99.
  slider_->setRange(0, 5999);
}

void gpsslidm::load() {
  // Kept unrounded, so that Escape can bring back more decimals than the slider has: "12.345" is
  // held as 1234.5. A field with "75" shows the slider at 5999 but keeps its text until the slider
  // moves.
  start_ = float(ParseLocaleNumber(slcontrol ? slcontrol->text() : QString()) * 100);
  // Values the slider cannot show are pinned to its ends; Escape still restores them.
  slider_->setValue(int(std::clamp<long long>(RoundToWhole(start_), 0, 5999)));
  // Set here because write(), which otherwise updates the caption, is not called during loading.
  setWindowTitle(keypads::MinutesReadout(shared().texts.WordMinutes, slider_->value()));
}

void gpsslidm::write(int value) {
  if (slcontrol) slcontrol->setText(NumberToFieldText(value / 100.0));
  setWindowTitle(keypads::MinutesReadout(shared().texts.WordMinutes, value));
}

void gpsslidm::restore() {
  if (slcontrol) slcontrol->setText(keypads::SingleToFieldText(start_ / 100.0f));
}

gpsslidd::gpsslidd(QWidget* parent) : SliderWindow(parent) { setObjectName(QStringLiteral("gpsslidd")); }

void gpsslidd::load() {
  // Only a latitude field (its name holds "lat", exactly so) stops at 89.
  const bool latitude = slcontrol && slcontrol->objectName().contains(QStringLiteral("lat"));
  // The range must be set before the value, which the slider would otherwise pin to its old range.
  // It waits until now because slcontrol is not yet known in the constructor.
  slider_->setRange(0, latitude ? 89 : 179);
  // Clamped before the cast so that a huge number cannot wrap round in 16 bits. A field with 200
  // shows 179 at most, yet Escape writes 200 again.
  start_ = int16_t(
      std::clamp<long long>(RoundToWhole(ParseLocaleNumber(slcontrol ? slcontrol->text() : QString())), -32768, 32767));
  slider_->setValue(start_);
  setWindowTitle(keypads::DegreesReadout(shared().texts.WordDegrees, slider_->value()));
}

void gpsslidd::write(int value) {
  if (slcontrol) slcontrol->setText(QString::number(value));
  setWindowTitle(keypads::DegreesReadout(shared().texts.WordDegrees, value));
}

void gpsslidd::restore() {
  if (slcontrol) slcontrol->setText(QString::number(start_));
}

}  // namespace bw
