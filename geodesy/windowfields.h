#pragma once
// What the entry fields of the geodesy windows share: a field selects its whole text when
// it gets the focus and opens the on-screen pad on a double click; a description drops the
// quote characters; numbers are read the one way the program reads typed numbers.
#include <QObject>
#include <QString>
#include <cmath>
#include <optional>

#include "store/numbers.h"  // FixedNumberText, the shown form of the fields

class QLineEdit;
class QWidget;

namespace bw {

class EntryFieldAids : public QObject {
  Q_OBJECT
 public:
  enum class Kind { Number, Description };
  explicit EntryFieldAids(QObject* parent) : QObject(parent) {}
  // Watches a field; the pad is the number pad for a number, the keyboard for a description.
  void attach(QLineEdit* field, Kind kind);

 signals:
  // A watched field got the focus (before its text is selected).
  void focused(QLineEdit* field);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// The value of a field that holds a finite number in the user's locale, else nullopt. What
// a window takes from a field goes through AcceptTypedNumber (store/typednumber.h).
std::optional<double> FieldNumber(const QString& text);

// Enables or disables a menu item of the main window (while a window is open).
void SetMainMenuEnabled(const QString& item, bool enabled);
// A window with a fixed dialog border: no minimise or maximise button, no resizing, also
// inside the main window's area. Call when the window is shown (its frame exists then).
void UseFixedDialogFrame(QWidget* window);
// Gives a position control the room its visible fields take, once its grid is set.
void FitPositionControl(QWidget* control);
// Closes a window: its frame when it is a child of the main window's area.
void CloseChildWindow(QWidget* window);

}  // namespace bw
