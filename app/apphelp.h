#pragma once
// Help for the program's windows: F1 and the help command open the window's page, or say
// that help is not installed.
class QWidget;

namespace bw {

void ShowHelpTopic(int topic);
void ShowHelpContents();
// Gives a window its help topic; F1 inside it shows that topic.
void SetHelpContext(QWidget* window, int topic);

}  // namespace bw
