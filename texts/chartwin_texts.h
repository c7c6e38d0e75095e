#pragma once
// The text procedures of the chart window and the Tidora window and their messages.
#include <QString>

class QWidget;

namespace bw {

// The window's English texts (caption, labels, buttons and the two code lists).
void SetTexts_FormTidora(QWidget* window);
// The chart window's English texts.
void SetTexts_gpschart(QWidget* window);

}  // namespace bw
