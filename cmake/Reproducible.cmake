# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The same sources give the same files, whenever, wherever and under whatever umask they are
# built: every time stamp a tool writes (rcc's resource times, the mingw linker's PE time
# stamp, CPack's archive times) is SOURCE_DATE_EPOCH, which is the last commit's time unless
# the environment sets it; the build folder's path is mapped away from debug and __FILE__ text.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE SOURCE_DATE_EPOCH
            OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        # A new commit or checkout configures again, for its own time.
        execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --absolute-git-dir
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE git_dir
            OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(EXISTS "${git_dir}/logs/HEAD")
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${git_dir}/logs/HEAD")
        endif()
    endif()
    if(NOT SOURCE_DATE_EPOCH)
        # Sources from an archive: its time for the top file.
        file(TIMESTAMP ${PROJECT_SOURCE_DIR}/CMakeLists.txt SOURCE_DATE_EPOCH "%s" UTC)
    endif()
endif()
set(launcher ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH})
list(JOIN launcher " " launcher)
set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM "${launcher}")
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${launcher}")
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/= -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)
