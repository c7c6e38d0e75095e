/*
 * Shows a chart's descriptive header fields in a modal window of fourteen caption and value pairs.
 * KrShowBSBInfo opens the chart, has fillBsbInfo write the values, runs the window or hands it to
 * the hook, and closes the chart last. The table kRows ties it together: the constructor takes
 * captions and heights from it, fillBsbInfo the header offsets, and row i always belongs to value
 * label i + 1. Column positions depend on the texts, so arrangeColumns has to run again after the
 * values change.
 */
#include "bridges/KrMTsdkTools/formbsbinfo.h"

#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <functional>
#include <mutex>

#include "bridges/KrMTsdkTools/bridgehooks.h"
#include "bridges/KrMTsdkTools/flatheader.h"
#include "bridges/KrMTsdkTools/krmtsdktools.h"
#include "platform/mtsdk/mtsdk.h"

namespace bw::bridge {

namespace {

// number chooses the reader: sdkInt32 for a number standing at the offset, sdkText for a text
// whose own offset stands there.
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

constexpr int kDesignWidth = 411, kDesignHeight = 342;
constexpr int kCaptionLeft = 20, kValueLeft = 150, kValueWidth = 245, kColumnGap = 8;

std::function<void(QDialog&)>& infoHook() {
  // One hook for the whole process, made on first use. While it is empty, KrShowBSBInfo runs the
  // window modally, so setting an empty function restores that.
  static std::function<void(QDialog&)> hook;
  return hook;
}

}  // namespace

void setInfoDialogHook(std::function<void(QDialog&)> hook) { infoHook() = std::move(hook); }

FormBSBInfo::FormBSBInfo(QWidget* parent) : QDialog(parent) {
  setObjectName("FormBSBInfo");
  setWindowTitle("BSB Chart Information");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(kDesignWidth, kDesignHeight);
  setFont(QFont("MS Sans Serif"));
  QFont bold = font();
  bold.setBold(true);
  for (int i = 0; i < 14; ++i) {
    auto* caption = new QLabel(kRows[i].caption, this);
    caption->setObjectName(QString("Caption%1").arg(i + 1));
    caption->move(kCaptionLeft, kRows[i].y);
    captions_[i] = caption;
    // This text stays wherever fillBsbInfo finds no value.
    auto* v = new QLabel("N/A", this);
    v->setObjectName(QString("Label%1").arg(i + 1));
    v->setFont(bold);
    v->move(kValueLeft, kRows[i].y);
    values_[i] = v;
  }
  bevel_ = new QFrame(this);
  bevel_->setObjectName("Bevel1");
  bevel_->setFrameShape(QFrame::HLine);
  bevel_->setFrameShadow(QFrame::Sunken);
  close_ = new QPushButton("Close", this);
  close_->setObjectName("ButtonClose");
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
  arrangeColumns();
}

void FormBSBInfo::arrangeColumns() {
  int captionRight = 0;
  for (QLabel* c : captions_) {
    c->adjustSize();
    captionRight = std::max(captionRight, c->geometry().right());
  }
  // right() is the last pixel inside the label, hence the + 1. A caption 120 wide ends at 139, and
  // 148 is less than 150, so the values stay at 150; one 130 wide ends at 149 and moves them to
  // 158.
  const int valueLeft = std::max(kValueLeft, captionRight + 1 + kColumnGap);
  int valueRight = 0;
  for (int i = 0; i < 14; ++i) {
    QLabel* v = values_[i];
    // Labels 1 to 9 keep at least their designed width; the others are as wide as their text.
    const int least = i < 9 ? kValueWidth : 0;
    v->setGeometry(valueLeft, kRows[i].y, std::max(least, v->sizeHint().width()), v->sizeHint().height());
    valueRight = std::max(valueRight, v->geometry().right());
  }
  // The design's margin right of the values (411 - 150 - 245) is kept.
  const int width = std::max(kDesignWidth, valueRight + 1 + kDesignWidth - kValueLeft - kValueWidth);
  bevel_->setGeometry(8, 300, width - 16, 2);
  close_->setGeometry((width - 75) / 2, 308, 75, 25);
  setFixedSize(width, kDesignHeight);
  // The size has to be set first, since rect() is the window's own and its centre decides the
  // position.
  if (QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
}

void fillBsbInfo(FormBSBInfo& form, const uint8_t* sdk, const QString& path) {
  QString name = path;
  // Either kind of slash ends the folder part, whichever comes last. Without one the result is -1
  // and the whole path is the name.
  int cut = std::max(name.lastIndexOf('/'), name.lastIndexOf('\\'));
  if (cut >= 0) name = name.mid(cut + 1);
  form.setWindowTitle("BSB Chart Information [" + name + "]");
  for (int i = 0; i < 14; ++i) {
    QLabel* l = form.value(i + 1);
    if (kRows[i].number) {
      int32_t n = sdkInt32(sdk, kRows[i].sdkOffset);
      // A negative number leaves "N/A" standing, while zero is shown. Offset 24 is the scale row,
      // so 50000 there reads "1 : 50000".
      if (n >= 0) l->setText(kRows[i].sdkOffset == 24 ? QString("1 : %1").arg(n) : QString::number(n));
    } else {
      std::string t = sdkText(sdk, kRows[i].sdkOffset);
      // Latin-1 turns every byte into one character, so no byte value can fail to convert.
      if (!t.empty()) l->setText(QString::fromLatin1(t.data(), qsizetype(t.size())));
    }
  }
  form.arrangeColumns();
}

}  // namespace bw::bridge

extern "C" void KrShowBSBInfo(const char* path) {
  int32_t handle = 0;
  const void* header = nullptr;
  // A chart that does not open shows no window and leaves no handle to close.
  if (MT_GetHeaderAndOpen(path, &handle, &header, 0) < 0) return;
  {
    // The inner block destroys the form before MT_Close, and the header is read only while the
    // chart is open.
    bw::bridge::FormBSBInfo form;
    bw::bridge::fillBsbInfo(form, static_cast<const uint8_t*>(header), QString::fromLocal8Bit(path));
    if (auto& hook = bw::bridge::infoHook())
      hook(form);
    else
      form.exec();
  }
  MT_Close(handle);
}
