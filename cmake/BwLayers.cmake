# The layers of the source folders. Each folder library names the folders it uses in its
# own CMakeLists.txt (target_link_libraries(bw_<folder> PUBLIC bw_<used> ...)); a folder may
# use only folders listed before it in the top CMakeLists.txt, and its sources may include
# headers only of itself and of the folders it names. Both are checked when CMake configures,
# and the includes again whenever a source of the folder changes, so a reach upward fails
# the build with the offending lines named.

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

# The writers of the measured navigation values: the sentence handlers and the simulator
# (nmea/), the automation class, and the start-up that restores the position kept from the
# last run. The user places the vessel by hand through nmea/fixcurrency.h's PlaceVesselByHand.
# Everything else reads them through nmea/readings.h, which gives a value only while it is
# current.
set(BW_MEASURED_WRITERS
    "store/state/navwriter.h" "store/settings/systemsettings.cpp" "app/chart_automation.cpp")

# The file, relative to `root`, that an include line of `file` names: one relative to the
# including file's own folder when it is there (or is spelt with ./ or ../), else one relative
# to the top folder, whatever the quotes or angle brackets. Empty for a file outside `root`.
function(bw_included_file file root line out)
  string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"][ \t]*([^\">]*[^\"> \t])[ \t]*[\">].*" "\\1" inc "${line}")
  string(REPLACE "\\" "/" inc "${inc}")
  get_filename_component(dir "${file}" DIRECTORY)
  set(target "${root}/${inc}")
  if(inc MATCHES "^\\.\\.?/" OR EXISTS "${dir}/${inc}")
    set(target "${dir}/${inc}")
  endif()
  get_filename_component(target "${target}" ABSOLUTE)
  file(RELATIVE_PATH rel "${root}" "${target}")
  if(rel MATCHES "^\\.\\./")
    set(rel "")
  endif()
  set(${out} "${rel}" PARENT_SCOPE)
endfunction()

# Lists, as `out`, the include lines of <root>/<folder> that name a folder of `known` other
# than itself and those of `allowed`, and those that include the measured values' write
# access outside their writers. Every spelling of an include counts: quotes or angle
# brackets, from the top folder or relative to the including file.
function(bw_layer_scan folder root allowed known out)
  file(GLOB_RECURSE files "${root}/${folder}/*.cpp" "${root}/${folder}/*.h")
  set(bad)
  foreach(f IN LISTS files)
    file(RELATIVE_PATH rel "${root}" "${f}")
    file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(l IN LISTS lines)
      bw_included_file("${f}" "${root}" "${l}" inc)
      get_filename_component(name "${inc}" NAME)
      if(NOT folder STREQUAL "nmea" AND NOT rel IN_LIST BW_MEASURED_WRITERS
         AND (name STREQUAL "navwriter.h" OR l MATCHES "navwriter\\.h"))
        list(APPEND bad "  ${rel}: ${l} (only the writers of the measured values may; read them through nmea/readings.h)")
      endif()
      if(inc MATCHES "^([^/]+)/")
        set(used "${CMAKE_MATCH_1}")
        if(NOT used STREQUAL folder AND used IN_LIST known AND NOT used IN_LIST allowed)
          list(APPEND bad "  ${rel}: ${l}")
        endif()
      endif()
    endforeach()
  endforeach()
  set(${out} "${bad}" PARENT_SCOPE)
endfunction()

function(bw_layer_fail folder bad)
  list(JOIN bad "\n" lines)
  message(FATAL_ERROR
    "${folder}/ includes headers of folders its library does not use:\n${lines}\n"
    "A folder uses only lower folders (the order of the top CMakeLists.txt), named in "
    "target_link_libraries(bw_${folder} ...) of ${folder}/CMakeLists.txt. Reach a higher "
    "folder through a narrow interface of a lower one (store/mainwinservices.h, a callback "
    "set at start-up) instead.")
endfunction()

# Build-time run: cmake -DBW_LAYER_FOLDER=... -DBW_LAYER_ROOT=... -DBW_LAYER_ALLOWED=a,b
# -DBW_LAYER_KNOWN=a,b -DBW_LAYER_STAMP=file -P BwLayers.cmake
if(CMAKE_SCRIPT_MODE_FILE AND DEFINED BW_LAYER_FOLDER)
  string(REPLACE "," ";" allowed "${BW_LAYER_ALLOWED}")
  string(REPLACE "," ";" known "${BW_LAYER_KNOWN}")
  bw_layer_scan("${BW_LAYER_FOLDER}" "${BW_LAYER_ROOT}" "${allowed}" "${known}" bad)
  if(bad)
    bw_layer_fail("${BW_LAYER_FOLDER}" "${bad}")
  endif()
  file(TOUCH "${BW_LAYER_STAMP}")
  return()
endif()

# bw_check_layers(<folder>...): the folders, lowest first. Checks each folder library's
# declared folders against the order and its includes against its declared folders, and adds
# the build-time include check to each library.
function(bw_check_layers)
  set(known ${ARGN})
  set(below)
  foreach(folder IN LISTS known)
    if(NOT TARGET bw_${folder})
      list(APPEND below ${folder})
      continue()
    endif()
    get_target_property(links bw_${folder} LINK_LIBRARIES)
    set(allowed)
    foreach(l IN LISTS links)
      if(l MATCHES "^bw_(.+)$")
        set(used "${CMAKE_MATCH_1}")
        if(NOT used IN_LIST below)
          message(FATAL_ERROR
            "bw_${folder} links bw_${used}, which is not below it: a folder uses only the folders "
            "listed before it in the top CMakeLists.txt. Reach it through a narrow interface of a "
            "lower folder instead.")
        endif()
        list(APPEND allowed "${used}")
      endif()
    endforeach()
    bw_layer_scan(${folder} "${PROJECT_SOURCE_DIR}" "${allowed}" "${known}" bad)
    if(bad)
      bw_layer_fail(${folder} "${bad}")
    endif()

    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
         "${PROJECT_SOURCE_DIR}/${folder}/*.cpp" "${PROJECT_SOURCE_DIR}/${folder}/*.h")
    list(JOIN allowed "," allowed_arg)
    list(JOIN known "," known_arg)
    set(stamp "${CMAKE_BINARY_DIR}/layers/${folder}.checked")
    add_custom_command(
      OUTPUT "${stamp}"
      COMMAND "${CMAKE_COMMAND}" "-DBW_LAYER_FOLDER=${folder}" "-DBW_LAYER_ROOT=${PROJECT_SOURCE_DIR}"
              "-DBW_LAYER_ALLOWED=${allowed_arg}" "-DBW_LAYER_KNOWN=${known_arg}" "-DBW_LAYER_STAMP=${stamp}"
              -P "${PROJECT_SOURCE_DIR}/cmake/BwLayers.cmake"
      DEPENDS ${srcs} "${PROJECT_SOURCE_DIR}/cmake/BwLayers.cmake"
      COMMENT "Checking the includes of ${folder}/ against the folders it uses"
      VERBATIM)
    add_custom_target(bw_layers_${folder} DEPENDS "${stamp}")
    add_dependencies(bw_${folder} bw_layers_${folder})
    list(APPEND below ${folder})
  endforeach()
endfunction()
