#pragma once
// Help pages: topic n is the page help/<n>.html of the program folder and the contents are
// help/index.html. A page opens in the desktop's browser; when the page is not installed
// the user is told so.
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

// The message shown when help is not installed, given the help folder. The texts set it
// with the other common texts; without it the folder alone is shown.
void setNotInstalledText(std::function<QString(const QString& folder)> text);

}  // namespace bw::help

namespace bw {

// What F1 and the help commands do: the page opens, or a message says that help is not
// installed (or, when the desktop has no browser for it, where the page lies).
void ShowHelpTopic(int topic);
void ShowHelpContents();
// Gives a window its help topic; F1 inside it shows that topic.
void SetHelpContext(QWidget* window, int topic);

}  // namespace bw
