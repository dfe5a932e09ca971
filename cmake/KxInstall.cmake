# make install: headers, the combined library, the default skin's files, a
# CMake package and a pkg-config file.
install(DIRECTORY platform/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kxskin/platform FILES_MATCHING PATTERN "*.h"
        PATTERN "X11Shared.h" EXCLUDE) # Xlib inside: for the X11 presenter's sources only
install(DIRECTORY src/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kxskin FILES_MATCHING PATTERN "*.h")
install(FILES ${KX_ARCHIVE} DESTINATION ${CMAKE_INSTALL_LIBDIR})

# The default skin as files, to start a skin of one's own from
# (<prefix>/share/kxskin/skins/default/skin.ini and default.skn).
if(TARGET kx_defaultskin)
  get_filename_component(kx_default_skin_dir ${KX_DEFAULT_SKIN_INI} DIRECTORY)
  install(DIRECTORY ${kx_default_skin_dir} DESTINATION ${CMAKE_INSTALL_DATADIR}/kxskin/skins)
  install(FILES ${KX_DEFAULT_SKIN_SKN} DESTINATION ${CMAKE_INSTALL_DATADIR}/kxskin/skins)
  get_filename_component(kx_dark_skin_dir ${KX_DARK_SKIN_INI} DIRECTORY)
  install(DIRECTORY ${kx_dark_skin_dir} DESTINATION ${CMAKE_INSTALL_DATADIR}/kxskin/skins)
  install(FILES ${KX_DARK_SKIN_SKN} DESTINATION ${CMAKE_INSTALL_DATADIR}/kxskin/skins)
endif()

# libkxskin.a is a static library: its dependencies are public in both
# files, so that `pkg-config --libs kxskin` and `kxskin::kxskin` link as
# they stand (no --static needed).
set(KX_PC_REQUIRES "zlib libpng libjpeg freetype2 fontconfig pixman-1 libzip x11 xtst")
configure_file(cmake/kxskin.pc.in ${CMAKE_BINARY_DIR}/kxskin.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/kxskin.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

include(CMakePackageConfigHelpers)
configure_package_config_file(cmake/kxskinConfig.cmake.in ${CMAKE_BINARY_DIR}/kxskinConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/kxskin)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/kxskinConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/kxskinConfig.cmake ${CMAKE_BINARY_DIR}/kxskinConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/kxskin)
