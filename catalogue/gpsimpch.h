#pragma once
// The import progress window `gpsimpch`: "Working on" and the description of the chart
// that an import of chart information files is reading. The user cannot close or move
// it; the importer shows it, names each chart in turn and closes it.
//
// Importers hold an ImportProgress for the length of an import, so the window goes away
// on every way out of the import, a failure included.
#include <QDialog>
#include <QPointer>

#include "texts/catalogue_texts.h"

class QLabel;

namespace bw {

class gpsimpch : public QDialog {
  Q_OBJECT
 public:
  explicit gpsimpch(QWidget* parent = nullptr);

  // Shows the chart's description at once; the import does not yield to the event loop.
  void setCurrentFile(const QString& description);
  // Closes the window; the user's own attempts to close it are refused.
  void unload();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  QLabel* LabelCurrentFile_;
  bool unloading_ = false;
};

// Shows gpsimpch, modeless, for its lifetime.
class ImportProgress {
 public:
  explicit ImportProgress(QWidget* parent = nullptr);
  ~ImportProgress();
  ImportProgress(const ImportProgress&) = delete;
  ImportProgress& operator=(const ImportProgress&) = delete;

  void working(const QString& description);
  gpsimpch* window() const { return window_; }

 private:
  QPointer<gpsimpch> window_;
};

}  // namespace bw
