#pragma once
// Text in the Windows ANSI code page (Windows-1252) that fixed-width records of the
// program's own files hold: Latin-1 plus the typographic characters of 0x80-0x9F (euro
// sign, dashes, curly quotes). A character the code page lacks is written as its nearest
// plain form (an accent dropped, a dash or space of another width); one with no plain
// form at all becomes "¤", never a question mark that could pass for typed text.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace bw::ansi {

QByteArray Encode(const QString& text);
QString Decode(QByteArrayView bytes);
// Whether the code page holds every character of the text, so that Decode(Encode(text))
// gives it back unchanged.
bool Holds(QStringView text);

}  // namespace bw::ansi
