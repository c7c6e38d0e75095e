#pragma once
// Help pages: topic n is the page help/<n>.html of the program folder and the contents are
// help/index.html. A page opens in the desktop's browser; when the page is not installed
// the caller is told so and shows its message.
#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

namespace bw::help {

// The page of a topic number, and of the contents, inside the program folder.
QString TopicPage(int topic);
QString ContentsPage();

enum class Result { Opened, NotInstalled, NotOpened };

// Opens the page in the desktop's browser. NotInstalled when the file is missing,
// NotOpened when the desktop could not open it.
Result OpenPage(const QString& path);

// The way pages are opened (the desktop's browser); tests record the address instead.
using Opener = std::function<bool(const QUrl&)>;
void setOpener(Opener opener);

// The help topic of a window: F1 inside it opens that topic through `show`.
void SetHelpContext(QWidget* window, int topic, const std::function<void(int)>& show);
// The topic set on a window, 0 when none.
int HelpContext(const QWidget* window);

}  // namespace bw::help
