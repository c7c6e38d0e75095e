/*
 * Builds a modal month calendar in which every date shown derives from `chosen_`. Clicks and the
 * four step buttons only change `chosen_` and call Redraw, which recomputes all cells, headings
 * and colours. ShowCalendar must set the target field before the window is constructed, since the
 * constructor reads its starting date from there. The field is written only on a double-click;
 * closing any other way leaves it as it was.
 */
#include "logbook/gpscal.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>

#include "logbook/logcalendar.h"
#include "logbook/logselection.h"
#include "platform/ui/windowkeys.h"
#include "store/nightcues.h"

namespace bw::logbook {

namespace {

// Twips to a pixel. The divisions are between whole numbers and drop the remainder: 1176 / 15
// gives 78, not 78.4.
constexpr int kTwip = 15;

QLabel* placed(QLabel* l, const QString& name, int x, int y, int w, int h) {
  l->setObjectName(name);
  l->setGeometry(x / kTwip, y / kTwip, w / kTwip, h / kTwip);
  return l;
}

}  // namespace

// A QPointer turns null when its field is destroyed, so a stale target is found by a plain null
// test.
QPointer<QLineEdit>& CalendarTarget() {
  static QPointer<QLineEdit> target;
  return target;
}

std::function<void(QWidget*)>& CalendarShower() {
  static std::function<void(QWidget*)> shower;
  return shower;
}

void ShowCalendar(QLineEdit* field, QWidget* parent) {
  CalendarTarget() = field;
  if (CalendarShower()) {
    CalendarShower()(parent);
    return;
  }
  gpscal w(parent);
  w.exec();
}

gpscal::gpscal(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("gpscal"));
  // The design size less its frame: the client area holds the button row at the bottom.
  setFixedSize(4200 / kTwip, 3300 / kTwip);
  const int columnX[6] = {1176, 1680, 2184, 2688, 3192, 3696};
  const int rowY[7] = {504, 840, 1176, 1512, 1848, 2184, 2520};
  const QLocale locale;
  for (int r = 0; r < 7; ++r) {
    // Row 0 is Sunday whatever the locale's first day of the week.
    auto* l = placed(new QLabel(locale.dayName(r == 0 ? 7 : r, QLocale::LongFormat), this),
                     QStringLiteral("Label%1").arg(r + 1), 84, rowY[r], 1050, 264);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  // Cells run down the columns, one week to a column: cell 9 has 9 / 7 = 1 and 9 % 7 = 2, so it
  // stands in the second column on the Tuesday row.
  for (int i = 0; i < kCalendarCells; ++i) {
    auto* d = placed(new QLabel(this), QStringLiteral("dag(%1)").arg(i), columnX[i / 7], rowY[i % 7], 432, 264);
    d->setFrameShape(QFrame::Box);
    d->setAlignment(Qt::AlignCenter);
    // A QLabel has no clicked signal, so the mouse is caught in eventFilter.
    d->installEventFilter(this);
    dag_[i] = d;
  }
  for (int c = 0; c < kCalendarColumns; ++c) {
    week_[c] = placed(new QLabel(this), QStringLiteral("week(%1)").arg(c), columnX[c], 84, 432, 264);
    week_[c]->setAlignment(Qt::AlignCenter);
  }
  maand_ = placed(new QLabel(this), QStringLiteral("maand"), 84, 84, 1050, 264);
  // Placed left of the window's edge (-3000 twips is -200 pixels), so this label holds the date
  // text without being seen.
  datum_ = placed(new QLabel(this), QStringLiteral("datum"), -3000, 0, 1500, 264);
  auto button = [this](const char* name, const char* text, int x) {
    auto* b = new QPushButton(QLatin1String(text), this);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(x / kTwip, 2940 / kTwip, 900 / kTwip, 300 / kTwip);
    return b;
  };
  connect(button("vorigjaar", "<<", 84), &QPushButton::clicked, this, [this] { vorigjaar_Click(); });
  connect(button("vorigemaand", "<", 1100), &QPushButton::clicked, this, [this] { vorigemaand_Click(); });
  connect(button("volgendemaand", ">", 2116), &QPushButton::clicked, this, [this] { volgendemaand_Click(); });
  connect(button("volgendjaar", ">>", 3132), &QPushButton::clicked, this, [this] { volgendjaar_Click(); });
  // A date is picked with the mouse; no button answers Enter or Esc.
  ui::SetWindowButtons(this, nullptr, nullptr);

  // The field's date; a text that is no date gives today.
  const QLineEdit* target = CalendarTarget();
  const std::optional<QDate> read = target ? ReadUserDate(target->text()) : std::nullopt;
  chosen_ = read ? *read : QDate::currentDate();
  Redraw();
}

void gpscal::Redraw() {
  const QLocale locale;
  datum_->setText(ShortDateText(chosen_));
  setWindowTitle(QString::number(chosen_.year()));
  maand_->setText(locale.monthName(chosen_.month(), QLocale::LongFormat));
  for (int i = 0; i < kCalendarCells; ++i) {
    const QDate d = CalendarCellDate(chosen_, i);
    dag_[i]->setText(QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0')));
    // Days outside the chosen month are black, the chosen day red, the rest of its month blue. The
    // year is compared too, so the same month of another year would not pass for this one.
    const char* colour = d.month() != chosen_.month() || d.year() != chosen_.year() ? "black"
                         : d == chosen_                                             ? "red"
                                                                                    : "blue";
    KeepCueColour(dag_[i], QColor(QLatin1String(colour)));
    dag_[i]->setProperty("dayColour", QLatin1String(colour));
  }
  const auto labels = CalendarWeekLabels(chosen_);
  for (int c = 0; c < kCalendarColumns; ++c) week_[c]->setText(labels[size_t(c)]);
}

// The cell number has a meaning only relative to the current `chosen_`. Choosing a day of a
// neighbouring month makes Redraw lay out that month instead.
void gpscal::dag_Click(int cell) {
  if (cell < 0 || cell >= kCalendarCells) return;
  chosen_ = CalendarCellDate(chosen_, cell);
  Redraw();
}

void gpscal::dag_DblClick(int cell) {
  // The double-click follows the click on the same cell, which already chose the day.
  if (cell < 0 || cell >= kCalendarCells) return;
  // `chosen_` is written, not the date of `cell`: if the first click changed the month, the same
  // cell may now show another day. When the field is gone, nothing is written and the window still
  // closes.
  if (QLineEdit* target = CalendarTarget()) target->setText(ShortDateText(chosen_));
  accept();
}

void gpscal::vorigjaar_Click() {
  chosen_ = MoveYears(chosen_, -1);
  Redraw();
}

void gpscal::vorigemaand_Click() {
  chosen_ = MoveMonths(chosen_, -1);
  Redraw();
}

void gpscal::volgendemaand_Click() {
  chosen_ = MoveMonths(chosen_, 1);
  Redraw();
}

void gpscal::volgendjaar_Click() {
  chosen_ = MoveYears(chosen_, 1);
  Redraw();
}

// Qt reports a double-click as a press followed by a double-click event, so dag_Click runs before
// dag_DblClick. Handled left clicks stop here; everything else goes on to the base class.
bool gpscal::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
    if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      for (int i = 0; i < kCalendarCells; ++i) {
        if (watched != dag_[i]) continue;
        if (event->type() == QEvent::MouseButtonPress)
          dag_Click(i);
        else
          dag_DblClick(i);
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

void gpscal::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() != QEvent::ActivationChange) return;
  // Losing activation counts only after the window has once been active, so it cannot close itself
  // while opening. With another program in front activeWindow() is null, and the calendar stays.
  if (isActiveWindow()) {
    wasActive_ = true;
    return;
  }
  // Another window of the program became active: the calendar goes without writing.
  if (wasActive_ && isVisible() && QApplication::activeWindow() && QApplication::activeWindow() != this) reject();
}

}  // namespace bw::logbook
