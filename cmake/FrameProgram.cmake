# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# add_frame_program(target NAME Name DESCRIPTION library ICON stem [PICTURES file...]
#                   [WEB_FONTS face...])
#
# One program of the frame on the window layer this build is for: Qt Widgets, Win32 when
# cross-built for Windows, or the browser when built with emscripten (WEB_FONTS: the faces its
# page ships, see WebProgram.cmake). The target has one name on every back end (the Windows file is
# Name.exe). The icon is packaging/icons/<stem>-*.xpm; each picture is stored under its file
# name without extension, which is how the description names it. On Qt the icon's images are
# compiled in as ready pixels (icon_pixels.py), and the resources are also the object library
# <target>_resources, for tests and benchmarks of the same window. On Windows the program
# carries its manifest (packaging/program.manifest.in) among its resources.
#
# Each program is also in the global property FRAME_PROGRAMS, the one list of the programs that
# the tests, packaging and benchmarks go through, with its name, icon stem and description library
# in the global properties FRAME_PROGRAM_<target>_NAME, _ICON and _DESCRIPTION;
# frame_program_libraries() gives what a test of every program's Qt window links;
# write_frame_programs() puts the list, with each
# one's name, built file and desktop id, into <build>/programs.json for the scripts and ./dev.
include(WebProgram)

function(add_frame_program target)
    cmake_parse_arguments(ARG "" "NAME;DESCRIPTION;ICON" "PICTURES;WEB_FONTS" ${ARGN})
    set_property(GLOBAL APPEND PROPERTY FRAME_PROGRAMS ${target})
    set_property(GLOBAL PROPERTY FRAME_PROGRAM_${target}_NAME ${ARG_NAME})
    set_property(GLOBAL PROPERTY FRAME_PROGRAM_${target}_ICON ${ARG_ICON})
    set_property(GLOBAL PROPERTY FRAME_PROGRAM_${target}_DESCRIPTION ${ARG_DESCRIPTION})
    set(icons ${PROJECT_SOURCE_DIR}/packaging/icons)
    # The window's plan as JSON, <target>_plan: its description is <DESCRIPTION>::form().
    add_executable(${target}_plan ${PROJECT_SOURCE_DIR}/frame/plan_main.cpp)
    target_include_directories(${target}_plan PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_definitions(${target}_plan PRIVATE FRAME_FORM=${ARG_DESCRIPTION}::form)
    target_link_libraries(${target}_plan PRIVATE ${ARG_DESCRIPTION})
    if(EMSCRIPTEN)
        # Run by node at build time: its code inside the script, which node's fetch cannot
        # read from a path, and the host's files (the faces' metrics) its own.
        target_link_options(${target}_plan PRIVATE -sSINGLE_FILE=1 -sENVIRONMENT=node -sNODERAWFS=1)
    endif()
    if(EMSCRIPTEN)
        add_web_program(${target} PROGRAM ${ARG_NAME} LIBS ${ARG_DESCRIPTION} PLAN ${target}_plan ICON ${ARG_ICON}
            PICTURES ${ARG_PICTURES} FONTS ${ARG_WEB_FONTS})
        return()
    elseif(CMAKE_SYSTEM_NAME STREQUAL "Windows")
        set(PROGRAM ${ARG_NAME})
        set(ICON ${PROJECT_BINARY_DIR}/packaging/icons/${ARG_ICON}.ico)
        math(EXPR minor "${PROJECT_VERSION_MINOR}")
        set(VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${minor},0,0")
        set(VERSION_DOTS "${PROJECT_VERSION_MAJOR}.${minor}.0.0")
        set(MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.manifest)
        configure_file(${PROJECT_SOURCE_DIR}/packaging/program.manifest.in ${MANIFEST} @ONLY)
        set(EXTRA_RESOURCES "")
        set(depends ${ICON} ${MANIFEST})
        foreach(picture IN LISTS ARG_PICTURES)
            get_filename_component(name ${picture} NAME_WE)
            get_filename_component(file ${picture} ABSOLUTE)
            string(APPEND EXTRA_RESOURCES "${name} RCDATA \"${file}\"\n")
            list(APPEND depends ${file})
        endforeach()
        set(rc ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.rc)
        configure_file(${PROJECT_SOURCE_DIR}/packaging/program.rc.in ${rc} @ONLY)
        set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${depends}")
        add_executable(${target} WIN32 main.cpp ${rc})
        set_target_properties(${target} PROPERTIES OUTPUT_NAME ${ARG_NAME})
        target_link_libraries(${target} PRIVATE ${ARG_DESCRIPTION} frame_win32)
        add_dependencies(${target} ${ARG_ICON}_icon_files)
    else()
        # The icon's images as ready pixels made from the XPMs, so that no decoder runs at start:
        # one image a size, the 16-colour ones (the 2-colour 32 x 32 image is for displays that
        # have no more, which only the Windows icon group offers a choice for).
        set(xpms ${icons}/${ARG_ICON}-32-16.xpm ${icons}/${ARG_ICON}-16-16.xpm)
        set(pixels_dir ${CMAKE_CURRENT_BINARY_DIR}/icon_pixels)
        set(pixels ${pixels_dir}/${ARG_ICON}-32-16.argb ${pixels_dir}/${ARG_ICON}-16-16.argb)
        add_custom_command(OUTPUT ${pixels}
            COMMAND ${PYTHON} ${icons}/icon_pixels.py ${pixels_dir} ${xpms}
            DEPENDS ${xpms} ${icons}/icon_pixels.py ${icons}/make_icons.py
            COMMENT "Making ${ARG_NAME}'s icon pixels")
        add_library(${target}_resources OBJECT)
        qt_add_resources(${target}_resources ${target}_icon
            PREFIX /frame/icon
            BASE ${pixels_dir}
            FILES ${pixels}
            OPTIONS -no-compress)
        if(ARG_PICTURES)
            foreach(picture IN LISTS ARG_PICTURES)
                get_filename_component(name ${picture} NAME_WE)
                set_source_files_properties(${picture} PROPERTIES QT_RESOURCE_ALIAS ${name})
            endforeach()
            qt_add_resources(${target}_resources ${target}_pictures PREFIX /pictures FILES ${ARG_PICTURES})
        endif()
        target_link_libraries(${target}_resources PRIVATE Qt6::Core)
        qt_add_executable(${target} main.cpp)
        target_link_libraries(${target} PRIVATE ${ARG_DESCRIPTION} ${target}_resources frame_qt)
        # The name of its desktop entry, which the window also announces (frame/qt/run.cpp).
        set_target_properties(${target} PROPERTIES DESKTOP_ID ${DESKTOP_ID_PREFIX}${ARG_NAME})
    endif()
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# frame_program_libraries(var): each program's description and its resources (Qt), for a test
# or a benchmark that builds every program's window in a process of its own.
function(frame_program_libraries var)
    get_property(programs GLOBAL PROPERTY FRAME_PROGRAMS)
    set(libraries)
    foreach(target IN LISTS programs)
        get_property(description GLOBAL PROPERTY FRAME_PROGRAM_${target}_DESCRIPTION)
        list(APPEND libraries ${description} ${target}_resources)
    endforeach()
    set(${var} ${libraries} PARENT_SCOPE)
endfunction()

# <build>/programs.json: [{"target": "numerel", "name": "Numerel", "file": "<built file>",
#                          "desktop_id": "<DESKTOP_ID_PREFIX>Numerel"}, ...]
function(write_frame_programs)
    get_property(programs GLOBAL PROPERTY FRAME_PROGRAMS)
    set(entries "")
    foreach(target IN LISTS programs)
        get_property(name GLOBAL PROPERTY FRAME_PROGRAM_${target}_NAME)
        if(EMSCRIPTEN)
            set(file ${CMAKE_BINARY_DIR}/${target}.html)
        else()
            set(file $<TARGET_FILE:${target}>)
        endif()
        list(APPEND entries "{\"target\": \"${target}\", \"name\": \"${name}\", \"file\": \"${file}\", \"desktop_id\": \"${DESKTOP_ID_PREFIX}${name}\"}")
    endforeach()
    list(JOIN entries ",\n " json)
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/programs.json CONTENT "[${json}]\n")
endfunction()
