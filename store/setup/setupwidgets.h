#pragma once
// Small builders shared by the setup windows.
#include <QColor>
#include <QString>

class QCheckBox;
class QEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace bw::setup {

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text = QString());
QLineEdit* MakeField(QWidget* parent, const QString& name, QWidget* filterOwner = nullptr);
QRadioButton* MakeOption(QWidget* parent, const QString& name, const QString& text = QString());
QCheckBox* MakeCheck(QWidget* parent, const QString& name, const QString& text = QString());
QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text);
// A bordered label whose background shows a colour.
QLabel* MakeSwatch(QWidget* parent, const QString& name, QWidget* filterOwner);
void SetSwatchColour(QLabel* swatch, const QColor& colour);
QColor SwatchColour(const QLabel* swatch);
// F1 in the window opens its help topic through the setup link.
void SetWindowHelp(QWidget* window, int topic);
// The shared focus and double-click handling of the number fields: the whole text is
// selected when the field gets the focus, and a double click opens the number pad.
// Returns true when the event was used.
bool NumberFieldEvent(QLineEdit* field, QEvent* event);
// A field refused on OK: its page is brought to the front, the message shown, and the
// focus put in the field with what was typed selected; the window stays open.
void RefuseField(QLineEdit* field, const QString& message);

}  // namespace bw::setup
