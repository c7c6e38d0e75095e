#pragma once
// Shared window behaviour: list windows keep their place, size and column widths between
// runs and copy their grid to the clipboard; instrument-like windows scale every control,
// fonts included, with the height the user gives them. Stored values are twips (15 to a
// pixel), as the windows have always kept them.
#include <QString>
#include <vector>

class QMdiSubWindow;
class QRect;
class QTableView;
class QWidget;

namespace bw {

// The widget that moves, sizes, maximises and minimises a window: its sub-window when it is
// a child window of the main window's area, else the window itself.
QWidget* FrameOf(QWidget* window);

// Whether the user maximised the window (its frame): also while the area resizes it, when the
// frame's own flag is briefly cleared.
bool FrameIsMaximised(QWidget* window);

// Places and sizes the list window from section <window objectName> of the settings store
// and sets the column widths of its grid `Grid1`. Values that are not numbers count as
// missing; the window is kept inside the area it opens in.
void RestoreFormLayout(QWidget* window);
// Writes the window's place, size and column widths; a minimised window writes nothing.
void SaveFormLayout(QWidget* window);
// Widens every column of `Grid1` that has no stored width to what its heading and cells
// need, once the grid is filled: the default width cuts headings such as "Wind direction".
// A width the user stored (narrower on purpose) stays.
void FitUnstoredColumns(QWidget* window);
// A list window without a stored size opens as wide as every column of `Grid1` and as high
// as its first `rows` rows, within the area it opens in; never smaller than it is. The
// designed size shows four rows and a few columns of a wide table such as the log.
void FitUnstoredSizeToGrid(QWidget* window, int rows);

// Every cell of the grid, heading row included, each followed by a tab, every row ended by
// CR LF; put on the clipboard and returned.
QString CopyGridToClipboard(QTableView* grid);

// A control that scales its own parts (the position control): a scaled window sizes it as
// a whole and leaves its inner controls to it.
class SelfScalingControl {
 public:
  // Scales every part by the factor (1 restores the laid-out geometry).
  virtual void size(double factor) = 0;

 protected:
  ~SelfScalingControl() = default;
};

// What a window scaled by RescaleFormControls offers: its design size and the design
// geometry of every control, recorded once when it loads.
class ScaledForm {
 public:
  virtual ~ScaledForm() = default;

  bool loading = false;
  float h = 1;  // design height in twips, never 0
  float w = 1;  // design width in twips

  // The window's controls by index: every named descendant, except the fields inside a
  // position control (which scales its own children).
  static std::vector<QWidget*> controlsOf(QWidget* window);
  // Records w, h and every control's Top, Left, Width, Height (twips) and font size.
  void RecordControlStates(QWidget* window);
  bool GetControlState(int index, int& top, int& left, int& width, int& height, int& fontSize) const;

 private:
  struct State {
    int top = 0, left = 0, width = 0, height = 0, fontSize = 0;
  };
  std::vector<State> states_;
};

// Scales the window's controls to its current height; the width follows in the design
// proportion. A maximised window stays maximised, and its controls take the largest size of
// that proportion that it holds. `window` must also be the ScaledForm.
void RescaleFormControls(QWidget* window, ScaledForm& form);

// Makes a child window keep its own title bar when it is maximised, its restore button and
// its system menu there, and a double-click on that title restore it; the main window's
// menu bar and caption stay the program's own.
void KeepOwnTitleBar(QMdiSubWindow* frame);

// Gives a child window of the area the place `box` (Window > Tile and Cascade), in its
// normal state. A window that scales with its height takes the largest size of its design
// proportion that the box holds, at the box's corner, so its title-bar buttons stay in it.
void PlaceChildWindow(QMdiSubWindow* frame, const QRect& box);

}  // namespace bw
