# make install: headers, the library (static and shared), the library's skins
# and the skin tool, a CMake package and a pkg-config file.
install(DIRECTORY platform/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kxskin/platform FILES_MATCHING PATTERN "*.h"
        PATTERN "X11Shared.h" EXCLUDE) # Xlib inside: for the X11 presenter's sources only
install(DIRECTORY src/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kxskin FILES_MATCHING PATTERN "*.h")
install(FILES ${KX_ARCHIVE} DESTINATION ${CMAKE_INSTALL_LIBDIR})
if(TARGET kxskin_shared)
  install(TARGETS kxskin_shared LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()

# The library's skins as files, to start a skin of one's own from
# (<prefix>/share/kxskin/skins/default/skin.ini, default.skn, and the same
# for dark).
set(KX_SKINS_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/kxskin/skins)
if(TARGET kx_defaultskin)
  get_filename_component(kx_default_skin_dir ${KX_DEFAULT_SKIN_INI} DIRECTORY)
  install(DIRECTORY ${kx_default_skin_dir} DESTINATION ${KX_SKINS_INSTALL_DIR})
  install(FILES ${KX_DEFAULT_SKIN_SKN} DESTINATION ${KX_SKINS_INSTALL_DIR})
  get_filename_component(kx_dark_skin_dir ${KX_DARK_SKIN_INI} DIRECTORY)
  install(DIRECTORY ${kx_dark_skin_dir} DESTINATION ${KX_SKINS_INSTALL_DIR})
  install(FILES ${KX_DARK_SKIN_SKN} DESTINATION ${KX_SKINS_INSTALL_DIR})
endif()

# The demo is also the skin tool: `kxdemo pack` and `kxdemo unpack`.
if(TARGET kxdemo)
  install(TARGETS kxdemo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# pkg-config links the shared library by default; its dependencies are
# private, so that `--static` adds what a link with libkxskin.a needs.
list(JOIN KX_PC_REQUIRES " " KX_PC_REQUIRES_TEXT)
configure_file(cmake/kxskin.pc.in ${CMAKE_BINARY_DIR}/kxskin.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/kxskin.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

include(CMakePackageConfigHelpers)
configure_package_config_file(cmake/kxskinConfig.cmake.in ${CMAKE_BINARY_DIR}/kxskinConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/kxskin
  PATH_VARS KX_SKINS_INSTALL_DIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/kxskinConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/kxskinConfig.cmake ${CMAKE_BINARY_DIR}/kxskinConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/kxskin)
