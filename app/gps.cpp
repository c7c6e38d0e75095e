#include "app/gps.h"

#include <QMdiArea>

namespace bw {

gps::gps(QWidget* parent) : QMainWindow(parent), mdi_(new QMdiArea(this)) {
  setObjectName(QStringLiteral("gps"));
  mdi_->setObjectName(QStringLiteral("MDIArea"));
  setCentralWidget(mdi_);
  setWindowTitle(QStringLiteral("Brimwave"));
  resize(1024, 768);
}

}  // namespace bw
