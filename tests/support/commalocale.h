#pragma once
// The comma-locale reruns (bw_test_comma_locales) set BW_EXPECT_COMMA_LOCALE: the locale
// must then really be in force, in the C library and in Qt, or the rerun proves nothing.
#include <gtest/gtest.h>

#include <QLocale>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace bw::test {

inline void ExpectCommaLocaleWhenAsked() {
  const char* wanted = std::getenv("BW_EXPECT_COMMA_LOCALE");
  if (!wanted || !*wanted) GTEST_SKIP() << "runs only in the comma-locale reruns";
  const lconv* c = std::localeconv();
  ASSERT_STREQ(c->decimal_point, ",") << wanted << " is not installed: run scripts/setup to generate it";
  char printed[32];
  std::snprintf(printed, sizeof printed, "%.1f", 5.6);
  EXPECT_EQ(std::string(printed), "5,6");
  EXPECT_EQ(QLocale::system().decimalPoint(), QStringLiteral(","));
}

}  // namespace bw::test
