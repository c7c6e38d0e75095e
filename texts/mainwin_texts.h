#pragma once
// The main window's English texts: caption, status-bar panel tips, menus, toolbar, the tip
// window and the zoom dialog.
#include <QString>
#include <QStringList>

class QWidget;

namespace bw {

// The main window's caption and the tool tips of the status-bar panels.
void SetTexts_gps(QWidget* window);
// The tip window's and the zoom dialog's texts.
void SetTexts_FormTip(QWidget* window);
void SetTexts_gpszoom(QWidget* window);
// The captions of every item of the main window's menus and of the chart pop-up; the
// search items follow the search scale (SearchScale setting).
void SetMenuTexts(QWidget* window, int searchScale);
// The thirty toolbar texts in command order (tool tips of "but1" .. "but30").
QStringList ToolbarTexts();
// Messages of the help pages and of the zoom window's range.
QString HelpNotInstalledText(const QString& folder);
QString ZoomRangeText(int smallest, int largest);

}  // namespace bw
