#pragma once
// The wave-chart window `FormTidora`: the user picks the wave parameter, wind speed and
// wind direction of the wave-chart picture, and the folder the wave charts are installed
// in. OK stores the choice and asks the chart window to open the current chart again, so
// a wave chart on screen changes at once.
#include <QDialog>
#include <QString>

#include "texts/chartwin_texts.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace bw {

// The codes of the lists, by list position; -1 / empty when not in the table.
int TidoraParameterPosition(const QString& code);
QString TidoraParameterCode(int position);
int TidoraWindDirPosition(const QString& code);
QString TidoraWindDirCode(int position);

// What OK stores, from the list positions (-1: no selection) and the path field.
struct TidoraSelection {
  QString path, parameter, windDir;
  int windSpeed = 4;
};
// No selection keeps the stored code; no wind speed gives 3. The path gets a closing
// separator; an empty field keeps the stored path.
TidoraSelection ApplyTidoraChoice(const TidoraSelection& stored, int parameterPosition, int windSpeedPosition,
                                  int windDirPosition, const QString& pathField);

class FormTidora : public QDialog {
  Q_OBJECT
 public:
  explicit FormTidora(QWidget* parent = nullptr);

  void Load();
  void ButtonOk_Click();
  void ButtonCancel_Click();

  QComboBox* ComboParameter() const { return parameter_; }
  QComboBox* ComboWindSpeed() const { return windSpeed_; }
  QComboBox* ComboWindDir() const { return windDir_; }
  QLineEdit* EditPath() const { return path_; }
  QPushButton* ButtonOk() const { return ok_; }
  QPushButton* ButtonCancel() const { return cancel_; }

 private:
  QComboBox* parameter_ = nullptr;
  QComboBox* windSpeed_ = nullptr;
  QComboBox* windDir_ = nullptr;
  QLineEdit* path_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace bw
