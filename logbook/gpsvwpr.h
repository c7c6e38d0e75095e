#pragma once
// The print preview `gpsvwpr`: shows a finished print job one page at a time, at real
// size in millimetres or shrunk to the window, pages through it, copies a page to the
// clipboard, sets up the printer and prints a range of pages through `gpsprpr`.
#include <QDialog>
#include <QImage>

#include "texts/printing_texts.h"

class QLabel;
class QPushButton;
class QScrollBar;

namespace bw {

class gpsvwpr : public QDialog {
  Q_OBJECT
 public:
  explicit gpsvwpr(QWidget* parent = nullptr);
  ~gpsvwpr() override;

  // False when the job could not be read; the window then shows no page.
  bool jobLoaded() const { return loaded_; }
  int currentPage() const { return page_; }
  bool wholePageView() const { return whole_; }
  // The drawn page at real size, and what the shown view holds.
  const QImage& pageImage() const { return pageImage_; }
  QImage shownImage() const;

  void CommandPrint_Click();
  void CommandSetup_Click();
  void CommandZoom_Click();
  void CommandCopy_Click();
  void CommandExit_Click();
  void PageButton_Click(int index);  // 0 first, 1 previous, 2 next, 3 last
  void LP_Click();                   // asks for a page number
  void VScroll1_Change(int value);
  void HScroll1_Change(int value);

 protected:
  void closeEvent(QCloseEvent* e) override;
  void done(int r) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Load();
  void place();
  void DrawPage(int n);
  void SetPageLabel();
  void ShowPage(int n);
  void EnableControls(bool on);
  void layoutRealSize();
  void buildWholePage();
  void finish();
  double pxPerMmX() const;
  double pxPerMmY() const;

  QWidget* panel1_;
  QPushButton *print_, *setup_, *zoom_, *copy_, *exit_, *idle_;
  QPushButton* pageButtons_[4];
  QLabel* lp_;
  QLabel* noPrinter_;
  QLabel* tooWide_;
  QWidget* picParent_;
  QLabel *picVP_, *picS_;
  QScrollBar *vscroll_, *hscroll_;
  QImage pageImage_, wholeImage_;
  int page_ = 0;
  bool whole_ = false;
  bool loaded_ = false;
  bool busy_ = false;
  bool finished_ = false;
};

}  // namespace bw
