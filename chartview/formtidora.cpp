/*
 * Lets the user choose the wave chart's parameter, wind speed, wind direction and folder, and
 * writes the choice to the shared settings. The constructor builds the widgets and then calls
 * Load, which turns the stored codes into list positions. OK goes the other way through
 * ApplyTidoraChoice, which touches no widget or shared state, then stores the result and requests
 * a chart load. Cancel leaves the settings as they are.
 */
#include "chartview/formtidora.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <array>

#include "chartview/screenconvert.h"
#include "platform/ui/windowkeys.h"
#include "store/state.h"

namespace bw {

namespace {

// The order is the contract with the combo boxes: an entry's index here is its list position, so
// "ST" is position 2. Reordering a table without its list would store the wrong code.
constexpr std::array<const char*, 4> kParameters = {"HS", "WL", "ST", "QB"};
constexpr std::array<const char*, 8> kWindDirs = {"NN", "NO", "OO", "ZO", "ZZ", "ZW", "WW", "NW"};

template <size_t N>
int PositionOf(const std::array<const char*, N>& table, const QString& code) {
  for (size_t i = 0; i < N; ++i)
    if (code == QLatin1String(table[i])) return static_cast<int>(i);
  // Matching is exact and case-sensitive. -1 is also QComboBox's index for no selection, so Load
  // can pass the result straight on.
  return -1;
}

template <size_t N>
QString CodeAt(const std::array<const char*, N>& table, int position) {
  // Tested while still signed: -1 cast to size_t would become a huge index.
  if (position < 0 || position >= static_cast<int>(N)) return {};
  return QLatin1String(table[static_cast<size_t>(position)]);
}

}  // namespace

int TidoraParameterPosition(const QString& code) { return PositionOf(kParameters, code); }
QString TidoraParameterCode(int position) { return CodeAt(kParameters, position); }
int TidoraWindDirPosition(const QString& code) { return PositionOf(kWindDirs, code); }
QString TidoraWindDirCode(int position) { return CodeAt(kWindDirs, position); }

TidoraSelection ApplyTidoraChoice(const TidoraSelection& stored, int parameterPosition, int windSpeedPosition,
                                  int windDirPosition, const QString& pathField) {
  TidoraSelection s = stored;
  if (const QString p = TidoraParameterCode(parameterPosition); !p.isEmpty()) s.parameter = p;
  // Inverse of the subtraction in Load: position 0 is 4 Bft and position 5 is 9 Bft.
  s.windSpeed = windSpeedPosition + 4;
  if (const QString d = TidoraWindDirCode(windDirPosition); !d.isEmpty()) s.windDir = d;
  // An empty field would leave a path that names no folder: the stored one stays.
  if (!pathField.isEmpty()) {
    s.path = pathField;
    // Either separator counts as closed, so "C:\waves" gains a backslash while "/waves/" stays as
    // it is.
    if (!s.path.endsWith(QLatin1Char('\\')) && !s.path.endsWith(QLatin1Char('/'))) s.path += QLatin1Char('\\');
  }
  return s;
}

FormTidora::FormTidora(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormTidora"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(true);
  constexpr int t = kTwipsPerPixel;
  setFixedSize(4875 / t, 2730 / t);
  auto label = [this](const char* name, int x, int y, int w) {
    auto* l = new QLabel(this);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(x / t, y / t, w / t, 255 / t);
    return l;
  };
  auto combo = [this](const char* name, int x, int y, int w) {
    auto* c = new QComboBox(this);
    c->setObjectName(QLatin1String(name));
    c->setGeometry(x / t, y / t, w / t, 315 / t);
    return c;
  };
  label("LabelParameter", 120, 120, 2200);
  parameter_ = combo("ComboParameter", 120, 390, 2200);
  label("LabelWindSpeed", 120, 840, 2200);
  windSpeed_ = combo("ComboWindSpeed", 120, 1110, 2200);
  label("LabelWindDir", 2520, 840, 2200);
  windDir_ = combo("ComboWindDir", 2520, 1110, 2200);
  label("LabelPath", 120, 1530, 4600);
  path_ = new QLineEdit(this);
  path_->setObjectName(QStringLiteral("EditPath"));
  path_->setGeometry(120 / t, 1800 / t, 4600 / t, 315 / t);
  ok_ = new QPushButton(this);
  ok_->setObjectName(QStringLiteral("ButtonOk"));
  ok_->setGeometry(2280 / t, 2220 / t, 1155 / t, 375 / t);
  cancel_ = new QPushButton(this);
  cancel_->setObjectName(QStringLiteral("ButtonCancel"));
  cancel_->setGeometry(3570 / t, 2220 / t, 1155 / t, 375 / t);
  // The wind-speed list is part of the design: 4 to 9 Beaufort.
  for (int b = 4; b <= 9; ++b) windSpeed_->addItem(QString::number(b) + QStringLiteral(" Bft"));
  connect(ok_, &QPushButton::clicked, this, &FormTidora::ButtonOk_Click);
  connect(cancel_, &QPushButton::clicked, this, &FormTidora::ButtonCancel_Click);
  ui::SetWindowButtons(this, nullptr, nullptr);
  if (QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
  // Comes last because Load needs the widgets, and checks the speed against the count of the
  // filled list.
  Load();
}

void FormTidora::Load() {
  const auto& s = shared().settings;
  parameter_->clear();
  windDir_->clear();
  SetTexts_FormTidora(this);
  path_->setText(s.TidoraPath);
  // Selected only after the clear and the texts call above, since clearing a combo box also drops
  // its selection.
  parameter_->setCurrentIndex(TidoraParameterPosition(s.TidoraParameter));
  const int speed = s.TidoraWindSpeed - 4;
  // With six entries, a stored 9 gives position 5, while 3 or 10 falls outside and shows no
  // selection.
  windSpeed_->setCurrentIndex(speed >= 0 && speed < windSpeed_->count() ? speed : -1);
  windDir_->setCurrentIndex(TidoraWindDirPosition(s.TidoraWindDir));
}

void FormTidora::ButtonOk_Click() {
  auto& s = shared().settings;
  // Filled in declaration order; the first three are all QString, so a swap would still compile.
  const TidoraSelection stored{s.TidoraPath, s.TidoraParameter, s.TidoraWindDir, s.TidoraWindSpeed};
  const TidoraSelection now = ApplyTidoraChoice(stored, parameter_->currentIndex(), windSpeed_->currentIndex(),
                                                windDir_->currentIndex(), path_->text());
  s.TidoraPath = now.path;
  s.TidoraParameter = now.parameter;
  s.TidoraWindDir = now.windDir;
  // The narrowing loses nothing: positions -1 to 5 give 3 to 9.
  s.TidoraWindSpeed = static_cast<int16_t>(now.windSpeed);
  // Raised after the new values are stored, so the load it triggers finds them.
  shared().chart.RequestLoadChart = true;
  accept();
}

void FormTidora::ButtonCancel_Click() { reject(); }

}  // namespace bw
