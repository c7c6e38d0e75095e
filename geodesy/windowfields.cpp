/*
 * Gives entry fields their shared behaviour through one event filter, and holds helpers for typed
 * numbers, main menu items and window frames. A field joins through attach, which stores its kind;
 * the filter reads that kind back to choose the pad and to decide whether a typed quote is
 * dropped. The frame and close helpers act on the QMdiSubWindow when the window sits in one.
 */
#include "geodesy/windowfields.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTimer>
#include <cmath>

#include "store/fieldtext.h"
#include "store/keypads/keypads.h"
#include "store/mainwinservices.h"
#include "store/numbers.h"
#include "store/state.h"

namespace bw {

namespace {
const char* const kKindProperty = "bwEntryKind";
}

void EntryFieldAids::attach(QLineEdit* field, Kind kind) {
  // The kind is kept on the field itself, so one filter serves many fields without a list of them.
  field->setProperty(kKindProperty, int(kind));
  field->installEventFilter(this);
}

bool EntryFieldAids::eventFilter(QObject* watched, QEvent* event) {
  auto* field = qobject_cast<QLineEdit*>(watched);
  if (!field) return QObject::eventFilter(watched, event);
  const auto kind = Kind(field->property(kKindProperty).toInt());
  switch (event->type()) {
    case QEvent::FocusIn:
      emit focused(field);
      SelectAllOnEntry(field, event);
      break;
    case QEvent::FocusOut:
      SelectAllOnEntry(field, event);
      break;
    case QEvent::MouseButtonDblClick:
      if (kind == Kind::Number)
        OpenNumberPad(field);
      else
        OpenKeyboard(field);
      // Swallowed, so the line edit does not also handle the double click by selecting a word.
      return true;
    case QEvent::KeyPress: {
      const QString typed = static_cast<QKeyEvent*>(event)->text();
      // Quotes would end up inside the SQL texts and file names built from descriptions.
      if (kind == Kind::Description && (typed == QLatin1String("'") || typed == QLatin1String("\""))) return true;
      break;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

std::optional<double> FieldNumber(const QString& text) {
  if (!IsNumeric(text)) return std::nullopt;
  const double v = ParseLocaleNumber(text);
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

void SetMainMenuEnabled(const QString& item, bool enabled) {
  // Stored even without a main window; with one, the refresh must come after the change.
  shared().mainwin.menu(item).enabled = enabled;
  if (MainWindowServices* main = mainWindowServices()) main->refreshFromShared();
}

void UseFixedDialogFrame(QWidget* window) {
  // After the show: new flags hide a frame, which is then shown again.
  QTimer::singleShot(0, window, [window] {
    QWidget* frame = window;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
      frame = sub;
      const Qt::WindowFlags flags =
          Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
      if (sub->windowFlags() != flags) {
        sub->setWindowFlags(flags);
        sub->show();
      }
    }
    frame->setFixedSize(frame->sizeHint());
  });
}

void FitPositionControl(QWidget* control) {
  // Hidden children do not count. QRect::right() is the last pixel, left + width - 1, so children
  // filling 0 to 99 give a width of 103.
  const QRect used = control->childrenRect();
  control->setFixedSize(used.right() + 4, used.bottom() + 4);
}

void CloseChildWindow(QWidget* window) {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
    sub->close();
  else
    window->close();
}

}  // namespace bw
