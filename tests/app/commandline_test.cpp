// The command line: user, password and the three start-up switches.
#include "app/commandline.h"

#include <gtest/gtest.h>

#include "store/state.h"

namespace bw {
namespace {

TEST(CommandLine, ReadsSwitchesAndValues) {
  struct Case {
    const char* line;
    const char* user;
    const char* password;
    bool comm, choose, last;
  };
  const Case cases[] = {
      {"", "", "", false, false, false},
      {"   ", "", "", false, false, false},
      {"/u:skipper /p:secret /c", "skipper", "secret", true, false, false},
      {"/uSkipper", "Skipper", "", false, false, false},                // no colon, case kept
      {"/U:mate /S /L", "mate", "", false, true, true},                 // upper-case letters
      {"/last /start", "", "", false, true, true},                      // a word counts by its first letter
      {"/x /z:1", "", "", false, false, false},                         // unknown letters ignored
      {"/u", "", "", false, false, false},                              // empty user
      {"/u:  John  Smith  /c", "John  Smith", "", true, false, false},  // inner blanks kept
      {"chart.kap /l", "", "", false, false, true},                     // text before the first "/" ignored
      {"/u:a /u:b /p:x /p: y ", "b", "y", false, false, false},         // later values win
      {"//c", "", "", true, false, false},                              // an empty argument is skipped
      {"/p::colon", "", ":colon", false, false, false},                 // only one colon goes
  };
  for (const Case& c : cases) {
    const CommandLineValues v = ParseCommandLine(QString::fromLatin1(c.line));
    EXPECT_EQ(v.user, QString::fromLatin1(c.user)) << c.line;
    EXPECT_EQ(v.password, QString::fromLatin1(c.password)) << c.line;
    EXPECT_EQ(v.startComm, c.comm) << c.line;
    EXPECT_EQ(v.chooseChart, c.choose) << c.line;
    EXPECT_EQ(v.lastChart, c.last) << c.line;
  }
}

TEST(CommandLine, ReadCommandLineClearsEarlierValues) {
  resetShared();
  auto& w = shared().mainwin;
  ReadCommandLine(QStringLiteral("/u:old /p:pw /c /s /l"));
  EXPECT_EQ(w.LogonUser, QStringLiteral("old"));
  EXPECT_TRUE(w.CmdStartComm && w.CmdChooseChart && w.CmdLastChart);
  ReadCommandLine(QString());
  EXPECT_TRUE(w.LogonUser.isEmpty());
  EXPECT_TRUE(w.LogonPassword.isEmpty());
  EXPECT_FALSE(w.CmdStartComm || w.CmdChooseChart || w.CmdLastChart);
}

TEST(CommandLine, TextIsTheArgumentsAfterTheProgram) {
  EXPECT_EQ(CommandLineText({"brimwave", "/u:a", "/c"}), QStringLiteral("/u:a /c"));
  EXPECT_EQ(CommandLineText({"brimwave"}), QString());
}

}  // namespace
}  // namespace bw
