# bw_library(<folder-name>)
# One static library per source folder: bw_<name> from every .cpp of the folder
# (sub-folders included), so adding a file needs no CMake edit. The folder's CMakeLists.txt
# names the folders it uses with target_link_libraries (see BwLayers.cmake).
set(BW_QT_LIBS Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::SerialPort Qt6::Multimedia Qt6::DBus Qt6::Network)

# Precompiled headers: the Qt and standard headers nearly every file reads, parsed once per
# target instead of once per file. The libraries share one header, compiled by the first of
# them, as their flags match. Each test program compiles its own, with GoogleTest and QTest:
# each defines QT_TESTCASE_BUILDDIR its own way, and GCC ignores a header made under another
# definition (with a warning under -Winvalid-pch, reading the headers as usual). BW_PCH=OFF
# compiles each file on its own, to check that every file includes what it uses.
option(BW_PCH "Precompile the common Qt and standard headers" ON)
set(BW_PCH_HEADERS
    <algorithm> <functional> <memory> <string> <vector>
    <QString> <QStringList> <QList> <QHash> <QMap> <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo>
    <QTimer> <QPointer> <QLocale> <QRegularExpression> <QEvent> <QCloseEvent> <QImage> <QPainter>
    <QApplication> <QWidget> <QDialog> <QLabel> <QLineEdit> <QPushButton> <QCheckBox> <QRadioButton>
    <QComboBox> <QListWidget> <QMdiArea> <QMdiSubWindow> <QGridLayout> <QVBoxLayout> <QHBoxLayout>
    <QMenu> <QAction>)

# bw_pch(<target> LIB|TEST)
function(bw_pch target kind)
  if(NOT BW_PCH)
    return()
  endif()
  if(kind STREQUAL "TEST")
    target_precompile_headers(${target} PRIVATE ${BW_PCH_HEADERS} <gtest/gtest.h> <QTest>)
    return()
  endif()
  get_property(owner GLOBAL PROPERTY BW_PCH_OWNER)
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    set_property(GLOBAL PROPERTY BW_PCH_OWNER ${target})
    target_precompile_headers(${target} PRIVATE ${BW_PCH_HEADERS})
  endif()
endfunction()

function(bw_library name)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  # The folders directly below this one that build themselves (shared libraries, the
  # program), matched below the folder only, whatever the path of the source tree holds.
  set(kept)
  foreach(f IN LISTS srcs)
    file(RELATIVE_PATH rel "${CMAKE_CURRENT_SOURCE_DIR}" "${f}")
    if(NOT rel MATCHES "^(mtsdk|rmtc|print|files|KrMTsdkTools|zbkrmtc|program)/")
      list(APPEND kept "${f}")
    endif()
  endforeach()
  add_library(bw_${name} STATIC ${kept})
  target_include_directories(bw_${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(bw_${name} PUBLIC ${BW_QT_LIBS})
  bw_pch(bw_${name} LIB)
endfunction()

# bw_test(<folder-name> [DEPS lib...]): tests/<folder>/*.cpp as test_<folder>, run by CTest.
function(bw_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  target_link_libraries(test_${name} PRIVATE bw_all bw_testsupport GTest::gtest Qt6::Test)
  bw_pch(test_${name} TEST)
  target_compile_definitions(test_${name} PRIVATE
      BW_REALDATA_DIR="${PROJECT_SOURCE_DIR}/../shared/realdata"
      BW_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
      BW_SHARE_DIR="${BW_SHARE_DIR}")
  add_test(NAME ${name} COMMAND test_${name})
  set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1"
      TIMEOUT 900)
endfunction()

# Runs test_<name> again, filtered, under each comma-decimal locale: numbers in sentences,
# files and settings must read and write as under C. The test CommaLocale.InForce fails
# when the locale is missing, so a run that silently fell back to C is noticed.
function(bw_test_comma_locales name filter)
  if(NOT TARGET test_${name})
    return()
  endif()
  foreach(loc nl_NL de_DE)
    add_test(NAME ${name}_${loc} COMMAND test_${name} "--gtest_filter=${filter}")
    set_tests_properties(${name}_${loc} PROPERTIES
        ENVIRONMENT "LC_ALL=${loc}.UTF-8;LANG=${loc}.UTF-8;BW_EXPECT_COMMA_LOCALE=${loc}.UTF-8;QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1"
        TIMEOUT 900)
  endforeach()
endfunction()

# bw_all: every folder library, highest first, for the program, the tests, the benchmarks and
# the fuzz targets; each library brings the lower ones it names itself.
function(bw_all_libraries)
  set(libs)
  foreach(n IN LISTS ARGN)
    if(TARGET bw_${n})
      list(PREPEND libs bw_${n})
    endif()
  endforeach()
  add_library(bw_all INTERFACE)
  target_link_libraries(bw_all INTERFACE ${libs} ${BW_QT_LIBS} SQLite::SQLite3 dl)
endfunction()
