#pragma once
// The BSB folder importer `gpsimbsb`: one page with the drive, folder and file lists
// (several files may be chosen), a datum for the charts and an optional chart folder.
// OK imports each chosen file with bsbimport::ImportFolderChart; a chart that names no
// datum asks FormBSBDatumQuery, which answers into the public answers below.
#include <QWidget>
#include <functional>

#include "chartimport/bsbfolderimport.h"
#include "texts/bsbimport_texts.h"

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QLabel;
class QProgressBar;
class QPushButton;
class QGroupBox;

namespace bw {

class gpsimbsb : public QWidget {
  Q_OBJECT
 public:
  explicit gpsimbsb(QWidget* parent = nullptr);
  ~gpsimbsb() override;

  // The datum question's answers for the current run (AbortImport, ApplyAll,
  // IgnoreChart, NewDatum, BSBName).
  bsbimport::DatumAnswers answers;

  void ImportChart(const QString& BSBFile);
  static QString ReplaceQuotes(const QString& text);

  void Drive1_Change();
  void Dir1_Change(const QString& folder);
  void File1_PathChange();
  void ButtonInfo_Click();
  void Command1_Click();
  void Command2_Click();

  // The folder the file list shows.
  QString folderPath() const { return folder_; }

  // Replaces the datum question (tests answer it here); empty restores the dialog.
  static void setDatumQuestion(std::function<void(bsbimport::DatumAnswers&)> ask);

 protected:
  void keyReleaseEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void fillFolders();
  void askDatum();
  void closeWindow();

  QGroupBox* Frame1_;
  QComboBox* Drive1_;
  QListWidget* Dir1_;
  QListWidget* File1_;
  QLabel* DirPath_;
  QComboBox* Combo1_;
  QComboBox* Combo2_;
  QProgressBar* ProgressBar1_;
  QPushButton *ButtonInfo_, *Command1_, *Command2_;
  QString folder_;
  bsbimport::FolderImportRun run_;
  // The files of a run found in the catalogue already, with the description they are under.
  QList<QPair<QString, QString>> alreadyThere_;
  bool BsbCancelled_ = false;
  bool running_ = false;
};

}  // namespace bw
