# Installs the build into a fresh prefix and checks what lands where: the two programs (which
# answer without a display), the desktop entry and its keys, the icon and the manual pages.
#   cmake -DBUILD_DIR=build -DPREFIX=/tmp/p -DVERSION=0.08 -P checkinstall.cmake
cmake_minimum_required(VERSION 3.16)

function(fail)
    string(JOIN "" text ${ARGN})
    message(FATAL_ERROR "${text}")
endfunction()

# The lines of a file as a list; a ";" in a line is kept as <semi> (CMake's list separator).
function(read_lines file out)
    file(READ "${file}" text)
    string(REPLACE ";" "<semi>" text "${text}")
    string(REPLACE "\n" ";" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE error)
if(NOT status EQUAL 0)
    fail("cmake --install failed: " "${error}")
endif()

set(desktop "${PREFIX}/share/applications/strandloom.desktop")
set(batch_page "${PREFIX}/share/man/man1/strandloom-batch.1")
foreach(path bin/strandloom bin/strandloom-batch share/applications/strandloom.desktop
        share/icons/hicolor/scalable/apps/strandloom.svg share/man/man1/strandloom.1
        share/man/man1/strandloom-batch.1)
    if(NOT EXISTS "${PREFIX}/${path}")
        fail("not installed: " "${path}")
    endif()
    file(SIZE "${PREFIX}/${path}" size)
    if(size EQUAL 0)
        fail("installed empty: " "${path}")
    endif()
endforeach()

# The installed programs run, with no display to reach.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                        --unset=QT_QPA_PLATFORM "${PREFIX}/bin/strandloom" --version
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE error)
if(NOT status EQUAL 0 OR NOT out STREQUAL "strandloom ${VERSION}\n")
    fail("strandloom --version gave " "${status}: " "${out}" "${error}")
endif()
execute_process(COMMAND "${PREFIX}/bin/strandloom-batch" --help
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE error)
if(NOT status EQUAL 0)
    fail("strandloom-batch --help gave " "${status}: " "${error}")
endif()

# The desktop entry: one group, known keys each once, the values a launcher needs.
set(known Type Version Name GenericName Comment Icon Exec TryExec Terminal MimeType Categories
          Keywords StartupNotify StartupWMClass NoDisplay)
read_lines("${desktop}" lines)
set(group "")
set(seen "")
foreach(line IN LISTS lines)
    if(line STREQUAL "" OR line MATCHES "^#")
        continue()
    endif()
    if(line MATCHES "^\\[(.*)\\]$")
        if(NOT group STREQUAL "")
            fail("desktop entry: a second group " "${line}")
        endif()
        set(group "${CMAKE_MATCH_1}")
        continue()
    endif()
    if(NOT group STREQUAL "Desktop Entry")
        fail("desktop entry: a line before [Desktop Entry]: " "${line}")
    endif()
    if(NOT line MATCHES "^([A-Za-z0-9-]+)(\\[[A-Za-z_@.]+\\])?=(.*)$")
        fail("desktop entry: not a key=value line: " "${line}")
    endif()
    set(key "${CMAKE_MATCH_1}")
    set(value "${CMAKE_MATCH_3}")
    if(NOT key IN_LIST known)
        fail("desktop entry: unknown key " "${key}")
    endif()
    if("${key}${CMAKE_MATCH_2}" IN_LIST seen)
        fail("desktop entry: " "${key}" " twice")
    endif()
    list(APPEND seen "${key}${CMAKE_MATCH_2}")
    if(key MATCHES "^(MimeType|Categories|Keywords)$" AND NOT value MATCHES "<semi>$")
        fail("desktop entry: the list " "${key}" " does not end in ;")
    endif()
    if(key MATCHES "^(Terminal|StartupNotify|NoDisplay)$" AND NOT value MATCHES "^(true|false)$")
        fail("desktop entry: " "${key}" " is not true or false")
    endif()
    string(REPLACE "<semi>" ";" entry_${key} "${value}")
endforeach()
foreach(pair "Type=Application" "Exec=strandloom %f" "Icon=strandloom" "MimeType=text/plain;"
        "Terminal=false" "Name=Strandloom")
    string(REGEX MATCH "^[^=]+" key "${pair}")
    string(LENGTH "${key}=" skip)
    string(SUBSTRING "${pair}" ${skip} -1 want)
    if(NOT "${entry_${key}}" STREQUAL "${want}")
        fail("desktop entry: " "${key}=" "${entry_${key}}" ", not " "${want}")
    endif()
endforeach()
find_program(validate desktop-file-validate)
if(validate)
    execute_process(COMMAND "${validate}" "${desktop}" RESULT_VARIABLE status
                    OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT status EQUAL 0)
        fail("desktop-file-validate: " "${out}")
    endif()
endif()

# The runner's manual page: made from the catalogue, with its operations.
file(READ "${batch_page}" page)
foreach(part ".TH STRANDLOOM\\-BATCH 1" ".SH OPTIONS" ".SH OPERATIONS" "\\fBsort\\fR")
    string(FIND "${page}" "${part}" at)
    if(at LESS 0)
        fail("strandloom-batch.1 lacks " "${part}")
    endif()
endforeach()
