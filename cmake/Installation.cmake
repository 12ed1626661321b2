# Where an installation puts the program's parts (GNU install directories), and the same layout in
# the build tree. The program finds its modules, resources and icon by fixed paths relative to its
# own file, so these paths are compiled into it; the build tree keeps the program in build/app and
# everything else where the same relative paths lead from there.
include(GNUInstallDirs)

foreach(dir BINDIR LIBDIR DATADIR DATAROOTDIR)
    if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
        message(FATAL_ERROR "CMAKE_INSTALL_${dir} must be relative to the prefix: the program finds its parts "
                            "relative to its own file")
    endif()
endforeach()

set(KASTREL_INSTALL_MODULEDIR ${CMAKE_INSTALL_LIBDIR}/kastrel)
set(KASTREL_INSTALL_RESOURCEDIR ${CMAKE_INSTALL_DATADIR}/kastrel)
set(KASTREL_INSTALL_ICONDIR ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/256x256/apps)
set(KASTREL_ICON_NAME kastrel.png)

set(KASTREL_PROGRAM_DIR ${CMAKE_BINARY_DIR}/app)
foreach(part MODULE RESOURCE ICON)
    file(RELATIVE_PATH KASTREL_${part}DIR_FROM_PROGRAM /prefix/${CMAKE_INSTALL_BINDIR}
        /prefix/${KASTREL_INSTALL_${part}DIR})
    cmake_path(ABSOLUTE_PATH KASTREL_${part}DIR_FROM_PROGRAM BASE_DIRECTORY ${KASTREL_PROGRAM_DIR} NORMALIZE
        OUTPUT_VARIABLE KASTREL_BUILD_${part}DIR)
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${KASTREL_BUILD_${part}DIR}" NORMALIZE inside)
    if(NOT inside)
        message(FATAL_ERROR "${KASTREL_INSTALL_${part}DIR} seen from ${CMAKE_INSTALL_BINDIR} leads out of the "
                            "build tree")
    endif()
endforeach()
# build/lib/kastrel, build/share/kastrel, build/share/icons/hicolor/256x256/apps by default.
