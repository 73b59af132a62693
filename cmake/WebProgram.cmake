# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# add_web_program(numerel PROGRAM Numerel LIBS description... [PLAN plan-tool] [ICON stem]
#                 [PICTURES file...] FONTS face... [MAIN main.cpp] [DIRECTORY dir] [NO_SINGLE_FILE])
# Builds the program's page as build/web/<name>.html/.js/.wasm and, for opening straight from
# a file, everything in one page as build/web/single/<name>.html. With an icon, the served page
# also has a web app manifest, <name>.webmanifest, with its icons under icons/, and is kept for
# use offline by the folder's worker (add_web_worker, after every program). Each picture is stored under
# its file name without extension. The fonts are cut down to the characters the window's plan
# says its texts may show, as the plan tool (add_frame_program's <target>_plan) prints it under
# Node; without one, to printable ASCII, for a window that cannot be built.
set(FRAME_WEB_DIR ${CMAKE_CURRENT_LIST_DIR}/../frame/web)

# The faces a page can ship, as file:family:weight:style: the substitutes the Qt layer uses
# for the faces the descriptions name, from Debian's font packages.
set(fonts /usr/share/fonts/truetype)
set(FRAME_WEB_FONT_liberation-sans "${fonts}/liberation2/LiberationSans-Regular.ttf:Liberation Sans:400:normal")
set(FRAME_WEB_FONT_liberation-serif "${fonts}/liberation2/LiberationSerif-Regular.ttf:Liberation Serif:400:normal")
set(FRAME_WEB_FONT_liberation-serif-bold-italic
    "${fonts}/liberation2/LiberationSerif-BoldItalic.ttf:Liberation Serif:700:italic")
set(FRAME_WEB_FONT_dejavu-sans-bold "${fonts}/dejavu/DejaVuSans-Bold.ttf:DejaVu Sans:700:normal")
set(FRAME_WEB_FONT_dejavu-sans-bold-oblique "${fonts}/dejavu/DejaVuSans-BoldOblique.ttf:DejaVu Sans:700:italic")
unset(fonts)

function(add_web_program name)
    cmake_parse_arguments(ARG "NO_SINGLE_FILE" "PROGRAM;MAIN;DIRECTORY;ICON;PLAN" "LIBS;PICTURES;FONTS" ${ARGN})
    if(NOT ARG_MAIN)
        set(ARG_MAIN main.cpp)
    endif()
    if(NOT ARG_DIRECTORY)
        set(ARG_DIRECTORY ${CMAKE_BINARY_DIR})
    endif()
    set(variants page)
    if(NOT ARG_NO_SINGLE_FILE)
        list(APPEND variants single)
    endif()
    get_filename_component(main ${ARG_MAIN} ABSOLUTE)
    set(pictures ${CMAKE_CURRENT_BINARY_DIR}/${name}_pictures.cpp)
    set(picture_files)
    set(stored)
    foreach(picture ${ARG_PICTURES})
        get_filename_component(file ${picture} ABSOLUTE)
        get_filename_component(stem ${picture} NAME_WE)
        list(APPEND picture_files ${file})
        list(APPEND stored ${stem}=${file})
    endforeach()
    add_custom_command(OUTPUT ${pictures}
        COMMAND ${PYTHON} ${FRAME_WEB_DIR}/storepictures.py ${pictures} ${stored}
        DEPENDS ${FRAME_WEB_DIR}/storepictures.py ${picture_files}
        VERBATIM)

    # The page of separate files asks for its .wasm early; the single file has it inside.
    set(page_page ${CMAKE_CURRENT_BINARY_DIR}/${name}_page.html)
    set(page_single ${CMAKE_CURRENT_BINARY_DIR}/${name}_single_page.html)
    set(preload_page --preload ${name}.wasm)
    set(preload_single)
    set(font_files)
    set(font_options)
    foreach(face ${ARG_FONTS})
        if(NOT DEFINED FRAME_WEB_FONT_${face})
            message(FATAL_ERROR "add_web_program(${name}): no web font ${face}")
        endif()
        set(font "${FRAME_WEB_FONT_${face}}")
        string(REGEX REPLACE ":.*" "" file "${font}")
        list(APPEND font_files ${file})
        list(APPEND font_options "--font=${font}")
    endforeach()
    set(plan_options)
    set(plan_json)
    if(ARG_PLAN)
        # The faces' advances are the page's one fact the plan tool measures with: a framed
        # caption's gap is decided by the plan's rule, as the running page decides it.
        set(metrics ${CMAKE_CURRENT_BINARY_DIR}/${name}_metrics.txt)
        add_custom_command(OUTPUT ${metrics}
            COMMAND ${PYTHON} ${FRAME_WEB_DIR}/fontmetrics.py --out ${metrics} ${font_options}
            DEPENDS ${FRAME_WEB_DIR}/fontmetrics.py ${font_files}
            VERBATIM)
        # The emulator (Node) runs the plan tool, as CMake prepends it to a cross-built target.
        set(plan_json ${CMAKE_CURRENT_BINARY_DIR}/${name}_plan.json)
        add_custom_command(OUTPUT ${plan_json}
            COMMAND ${ARG_PLAN} --metrics ${metrics} > ${plan_json}
            DEPENDS ${ARG_PLAN} ${metrics}
            VERBATIM)
        set(plan_options --plan ${plan_json})
    endif()
    set(icon_options)
    set(icon_png)
    set(offline_page)
    set(offline_single)
    set(offline_files)
    if(ARG_ICON)
        # The tab shows the program's 32-pixel icon, the title bar its 16-pixel one, made from
        # the same XPMs as on the desktop.
        set(icons ${PROJECT_BINARY_DIR}/packaging/icons)
        set(icon_png ${icons}/${ARG_ICON}-32.png ${icons}/${ARG_ICON}-16.png)
        set(icon_options --icon ${icons}/${ARG_ICON}-32.png --title-icon ${icons}/${ARG_ICON}-16.png)
        # The manifest names the icons as files beside the page, where the server has them:
        # the desktop's two, and the 192 and 512 pixel ones a browser wants before it offers
        # to install the page. The page itself holds only the two small ones.
        set(manifest ${ARG_DIRECTORY}/${name}.webmanifest)
        set(served_icons)
        set(manifest_icons)
        foreach(size 16 32 192 512)
            set(served ${ARG_DIRECTORY}/icons/${ARG_ICON}-${size}.png)
            add_custom_command(OUTPUT ${served}
                COMMAND ${CMAKE_COMMAND} -E copy ${icons}/${ARG_ICON}-${size}.png ${served}
                DEPENDS ${icons}/${ARG_ICON}-${size}.png
                VERBATIM)
            list(APPEND served_icons ${served})
            list(APPEND manifest_icons --icon icons/${ARG_ICON}-${size}.png:${size})
        endforeach()
        add_custom_command(OUTPUT ${manifest}
            COMMAND ${PYTHON} ${FRAME_WEB_DIR}/makemanifest.py --out ${manifest} --program ${ARG_PROGRAM}
                    --version ${PROJECT_VERSION} --page ${name}.html ${manifest_icons}
            DEPENDS ${FRAME_WEB_DIR}/makemanifest.py
            VERBATIM)
        set(offline_page --manifest ${name}.webmanifest --worker serviceworker.js)
        set(offline_files ${manifest} ${served_icons})
    endif()
    set(pages)
    foreach(variant ${variants})
        add_custom_command(OUTPUT ${page_${variant}}
            COMMAND ${PYTHON} ${FRAME_WEB_DIR}/makepage.py --template ${FRAME_WEB_DIR}/page.html
                    --out ${page_${variant}} --program ${ARG_PROGRAM} ${plan_options} ${font_options}
                    ${icon_options} ${preload_${variant}} --version ${PROJECT_VERSION} ${offline_${variant}}
            DEPENDS ${FRAME_WEB_DIR}/makepage.py ${FRAME_WEB_DIR}/page.html ${plan_json} ${font_files} ${icon_png}
            VERBATIM)
        list(APPEND pages ${page_${variant}})
    endforeach()
    add_custom_target(${name}_page DEPENDS ${pages} ${offline_files})
    if(ARG_ICON)
        add_dependencies(${name}_page ${ARG_ICON}_icon_files)
        # What the folder's worker caches: the page, its code, its manifest and icons.
        set_property(GLOBAL APPEND PROPERTY FRAME_WEB_OFFLINE_TARGETS ${name})
        set_property(GLOBAL APPEND PROPERTY FRAME_WEB_OFFLINE_FILES ${ARG_DIRECTORY}/${name}.html
            ${ARG_DIRECTORY}/${name}.js ${ARG_DIRECTORY}/${name}.wasm ${offline_files})
    endif()

    foreach(variant ${variants})
        set(target ${name})
        set(directory ${ARG_DIRECTORY})
        set(options)
        if(variant STREQUAL single)
            set(target ${name}_single)
            set(directory ${ARG_DIRECTORY}/single)
            set(options -sSINGLE_FILE=1)
        endif()
        set(page ${page_${variant}})
        add_executable(${target} ${ARG_MAIN} ${pictures})
        target_link_libraries(${target} PRIVATE ${ARG_LIBS} frame_web)
        add_dependencies(${target} ${name}_page)
        set_target_properties(${target} PROPERTIES
            OUTPUT_NAME ${name} SUFFIX .html RUNTIME_OUTPUT_DIRECTORY ${directory} LINK_DEPENDS ${page})
        target_link_options(${target} PRIVATE "SHELL:--shell-file ${page}" -sMINIFY_HTML=0
            -sENVIRONMENT=web -sEXPORTED_FUNCTIONS=_main,_frame_web_click,_frame_web_key,_frame_web_pictureDecoded
            ${options})
    endforeach()
endfunction()

# add_web_worker(): build/web/serviceworker.js, which keeps every served page with an icon, and
# what it needs, for use offline. Its cache is named by the project's version and a digest of
# the files, so a rebuild that changes any of them replaces it.
function(add_web_worker)
    get_property(targets GLOBAL PROPERTY FRAME_WEB_OFFLINE_TARGETS)
    get_property(files GLOBAL PROPERTY FRAME_WEB_OFFLINE_FILES)
    set(worker ${CMAKE_BINARY_DIR}/serviceworker.js)
    # The code beside each page is written as it links: the page's target stands for it.
    set(depends)
    foreach(file IN LISTS files)
        if(NOT file MATCHES "\\.(js|wasm)$")
            list(APPEND depends ${file})
        endif()
    endforeach()
    add_custom_command(OUTPUT ${worker}
        COMMAND ${PYTHON} ${FRAME_WEB_DIR}/makeworker.py --template ${FRAME_WEB_DIR}/serviceworker.js
                --out ${worker} --prefix numerel-pictavo --version ${PROJECT_VERSION} --root ${CMAKE_BINARY_DIR}
                ${files}
        DEPENDS ${FRAME_WEB_DIR}/makeworker.py ${FRAME_WEB_DIR}/serviceworker.js ${targets} ${depends}
        VERBATIM)
    add_custom_target(web_worker ALL DEPENDS ${worker})
endfunction()
