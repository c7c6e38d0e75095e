#include "bridges/KrMTsdkTools/formbsbinfo.h"

#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <functional>
#include <mutex>

#include "bridges/KrMTsdkTools/bridgehooks.h"
#include "bridges/KrMTsdkTools/flatheader.h"
#include "bridges/KrMTsdkTools/krmtsdktools.h"
#include "platform/mtsdk/mtsdk.h"

namespace bw::bridge {

namespace {

struct Row {
  int y;
  const char* caption;
  int sdkOffset;
  bool number;
};
constexpr Row kRows[14] = {
    {14, "Chart Name", 276, false},
    {32, "Chart Number", 280, false},
    {58, "Inset KAPP Name", 284, false},
    {76, "Inset KAPP Number", 292, false},
    {94, "Number of KAPP Insets", 296, true},
    {120, "Geodetic Datum", 124, false},
    {138, "Scale", 24, true},
    {164, "Chart Width [pixels]", 8, true},
    {182, "Chart Height [pixels]", 12, true},
    {208, "Edition Number", 308, false},
    {226, "Edition Date", 312, false},
    {244, "Expiration Date", 328, false},
    {262, "Agency Name", 356, false},
    {280, "Digital Vendor", 360, false},
};

std::function<void(QDialog&)>& infoHook() {
  static std::function<void(QDialog&)> hook;
  return hook;
}

}  // namespace

void setInfoDialogHook(std::function<void(QDialog&)> hook) { infoHook() = std::move(hook); }

FormBSBInfo::FormBSBInfo(QWidget* parent) : QDialog(parent) {
  setObjectName("FormBSBInfo");
  setWindowTitle("BSB Chart Information");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(411, 342);
  setFont(QFont("MS Sans Serif"));
  QFont bold = font();
  bold.setBold(true);
  for (int i = 0; i < 14; ++i) {
    auto* caption = new QLabel(kRows[i].caption, this);
    caption->setObjectName(QString("Caption%1").arg(i + 1));
    caption->move(20, kRows[i].y);
    caption->adjustSize();
    auto* v = new QLabel("N/A", this);
    v->setObjectName(QString("Label%1").arg(i + 1));
    v->setFont(bold);
    v->move(150, kRows[i].y);
    if (i < 9)
      v->setFixedWidth(245);
    else
      v->adjustSize();
    values_[i] = v;
  }
  auto* bevel = new QFrame(this);
  bevel->setObjectName("Bevel1");
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFrameShadow(QFrame::Sunken);
  bevel->setGeometry(8, 300, 395, 2);
  close_ = new QPushButton("Close", this);
  close_->setObjectName("ButtonClose");
  close_->setGeometry(168, 308, 75, 25);
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
  if (QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
}

void fillBsbInfo(FormBSBInfo& form, const uint8_t* sdk, const QString& path) {
  QString name = path;
  int cut = std::max(name.lastIndexOf('/'), name.lastIndexOf('\\'));
  if (cut >= 0) name = name.mid(cut + 1);
  form.setWindowTitle("BSB Chart Information [" + name + "]");
  for (int i = 0; i < 14; ++i) {
    QLabel* l = form.value(i + 1);
    if (kRows[i].number) {
      int32_t n = sdkInt32(sdk, kRows[i].sdkOffset);
      if (n >= 0) l->setText(kRows[i].sdkOffset == 24 ? QString("1 : %1").arg(n) : QString::number(n));
    } else {
      std::string t = sdkText(sdk, kRows[i].sdkOffset);
      if (!t.empty()) l->setText(QString::fromLatin1(t.data(), qsizetype(t.size())));
    }
    if (i >= 9) l->adjustSize();
  }
}

}  // namespace bw::bridge

extern "C" void KrShowBSBInfo(const char* path) {
  int32_t handle = 0;
  const void* header = nullptr;
  if (MT_GetHeaderAndOpen(path, &handle, &header, 0) < 0) return;
  {
    bw::bridge::FormBSBInfo form;
    bw::bridge::fillBsbInfo(form, static_cast<const uint8_t*>(header), QString::fromLocal8Bit(path));
    if (auto& hook = bw::bridge::infoHook())
      hook(form);
    else
      form.exec();
  }
  MT_Close(handle);
}
