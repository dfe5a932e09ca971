# make install: headers, the combined library, a CMake package and a pkg-config file.
install(DIRECTORY platform/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kxskin/platform FILES_MATCHING PATTERN "*.h")
install(DIRECTORY src/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kxskin FILES_MATCHING PATTERN "*.h")
install(FILES ${KX_ARCHIVE} DESTINATION ${CMAKE_INSTALL_LIBDIR})

set(KX_PC_REQUIRES "zlib libpng libjpeg freetype2 fontconfig pixman-1 libzip")
configure_file(cmake/kxskin.pc.in ${CMAKE_BINARY_DIR}/kxskin.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/kxskin.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

include(CMakePackageConfigHelpers)
configure_package_config_file(cmake/kxskinConfig.cmake.in ${CMAKE_BINARY_DIR}/kxskinConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/kxskin)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/kxskinConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/kxskinConfig.cmake ${CMAKE_BINARY_DIR}/kxskinConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/kxskin)
