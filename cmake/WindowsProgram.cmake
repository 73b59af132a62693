# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# add_windows_program(Name icon_name LIBS ... [RESOURCES "lines for the .rc"]): a 32-bit
# Windows GUI program with its icon and version record.
function(add_windows_program name icon)
    cmake_parse_arguments(ARG "" "RESOURCES" "LIBS" ${ARGN})
    set(PROGRAM ${name})
    set(ICON ${CMAKE_BINARY_DIR}/packaging/icons/${icon}.ico)
    math(EXPR minor "${PROJECT_VERSION_MINOR}")
    set(VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${minor},0,0")
    set(EXTRA_RESOURCES "${ARG_RESOURCES}")
    configure_file(${CMAKE_SOURCE_DIR}/packaging/program.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${name}.rc @ONLY)
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}.rc PROPERTIES OBJECT_DEPENDS ${ICON})
    add_executable(${name} WIN32 main.cpp ${CMAKE_CURRENT_BINARY_DIR}/${name}.rc)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} frame_win32)
    add_dependencies(${name} ${icon}_icon_files)
endfunction()
