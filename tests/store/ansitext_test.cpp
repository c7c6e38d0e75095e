// Text in the ANSI code page of fixed-width records: what the code page holds comes back
// as typed, anything else as its nearest plain form, never as a question mark.
#include "store/ansitext.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

TEST(AnsiText, TheCodePageKeepsWhatItHoldsAndNearestPlainFormsStandIn) {
  struct Case {
    const char* typed;
    const char* readBack;
  } cases[] = {
      // Windows-1252 beyond Latin-1: euro sign, dashes, quotes, ellipsis, trade mark.
      {"\u20ac 12,50 \u2013 \u2014 \u201cquotes\u201d \u2018it\u2019s\u2019 \u2026 \u2122 \u0160\u017e\u0152",
       "\u20ac 12,50 \u2013 \u2014 \u201cquotes\u201d \u2018it\u2019s\u2019 \u2026 \u2122 \u0160\u017e\u0152"},
      {"Caf\u00e9 \u00bd \u00b0 \u00a0\u00ff", "Caf\u00e9 \u00bd \u00b0 \u00a0\u00ff"},  // Latin-1
      {"Gy\u0151r \u0141eba Gdan\u0301sk \u0110akovo", "Gyor Leba Gdansk Dakovo"},       // accents dropped
      {"a\u2010b\u2212c \u2032 \u2033 x\u2009y \ufb01x", "a-b-c ' \" x y fix"},          // look-alikes
      {"\u4e2d \U0001F600 \u03a9", "\u00a4 \u00a4 \u00a4"},                              // no plain form
      {"Is it? Yes.", "Is it? Yes."},
  };
  for (const Case& c : cases) {
    const QString typed = QString::fromUtf8(c.typed);
    const QByteArray bytes = ansi::Encode(typed);
    EXPECT_EQ(ansi::Decode(bytes), QString::fromUtf8(c.readBack)) << c.typed;
    if (!typed.contains(QLatin1Char('?'))) EXPECT_FALSE(bytes.contains('?')) << c.typed;
  }
  // The code page's own bytes, as another program writes them.
  EXPECT_EQ(ansi::Decode("\x80\x93\x94\x96"), QString::fromUtf8("\u20ac\u201c\u201d\u2013"));
  EXPECT_EQ(ansi::Encode(QString::fromUtf8("\u20ac\u201c\u201d\u2013")), QByteArray("\x80\x93\x94\x96"));
}

}  // namespace
}  // namespace bw
