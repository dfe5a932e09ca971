# The X11 presenter: a library of its own, so that only it sees Xlib (the
# layer glob of platform_display leaves out x11/ folders). It is part of
# libkxskin.a: an application's Run() shows its forms through it.
find_package(X11 REQUIRED)
if(NOT X11_XTest_FOUND)
  message(FATAL_ERROR "the X11 presenter needs the XTest extension's library (Debian: libxtst-dev)")
endif()
if(NOT X11_Xext_FOUND OR NOT X11_Xshape_INCLUDE_PATH)
  message(FATAL_ERROR "the X11 presenter needs the shape extension's library (Debian: libxext-dev)")
endif()
if(NOT X11_Xrandr_FOUND)
  message(FATAL_ERROR "the X11 presenter needs the RandR extension's library (Debian: libxrandr-dev)")
endif()
file(GLOB kx_x11_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/display/x11/*.cpp)
add_library(platform_display_x11 STATIC ${kx_x11_srcs})
target_include_directories(platform_display_x11 PUBLIC $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}>)
target_link_libraries(platform_display_x11 PUBLIC platform_display PRIVATE X11::X11 X11::Xtst X11::Xext X11::Xrandr)
set(KX_LAYERS ${KX_LAYERS} platform_display_x11 CACHE INTERNAL "")
