# A layer is a static library of one folder's sources (an `x11` subfolder
# is its own layer, built only with X11). Sources are globbed so that adding
# a unit needs no edit here.
set(KX_LAYERS "" CACHE INTERNAL "")

function(kx_add_layer name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/x11/")
  if(NOT srcs)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC
    $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}>
    $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}/src>
    $<BUILD_INTERFACE:${CMAKE_BINARY_DIR}/generated>)
  target_link_libraries(${name} PUBLIC ${ARGN})
  set(KX_LAYERS ${KX_LAYERS} ${name} CACHE INTERNAL "")
endfunction()

# The library's outside dependencies, as pkg-config modules: the shared
# library links them, kxskin.pc and the CMake package name them.
set(KX_PC_REQUIRES zlib libpng libjpeg freetype2 fontconfig pixman-1 libzip x11 xtst xext xrandr)

# libkxskin.a holds every layer, so that an application links one library.
# The layers are first linked into one relocatable object, the archive's only
# member: a program that uses anything of the library gets all of it, so
# every unit's class registration runs and a form file can name any class of
# the library, whatever the program's code names itself. libkxskin.so (not
# in sanitizer builds) is made of the same object.
function(kx_combine_archive name)
  set(out ${CMAKE_BINARY_DIR}/lib${name}.a)
  set(obj ${CMAKE_BINARY_DIR}/${name}-all.o)
  set(inputs "")
  set(deps "")
  foreach(layer ${KX_LAYERS})
    list(APPEND inputs $<TARGET_FILE:${layer}>)
    list(APPEND deps ${layer})
  endforeach()
  add_custom_command(OUTPUT ${out} ${obj}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${out} ${obj}
    COMMAND ${CMAKE_LINKER} -r -o ${obj} --whole-archive ${inputs} --no-whole-archive
    COMMAND ${CMAKE_AR} qc ${out} ${obj}
    COMMAND ${CMAKE_RANLIB} ${out}
    DEPENDS ${deps}
    COMMENT "Combining layers into lib${name}.a"
    VERBATIM)
  add_custom_target(${name}_archive ALL DEPENDS ${out})
  set(KX_ARCHIVE ${out} CACHE INTERNAL "")

  if(NOT KX_SANITIZE)
    pkg_check_modules(KX_LIB_DEPS REQUIRED IMPORTED_TARGET ${KX_PC_REQUIRES})
    set_source_files_properties(${obj} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
    add_library(${name}_shared SHARED ${obj})
    add_dependencies(${name}_shared ${name}_archive)
    set_target_properties(${name}_shared PROPERTIES OUTPUT_NAME ${name} LINKER_LANGUAGE CXX
      VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
    target_link_libraries(${name}_shared PRIVATE PkgConfig::KX_LIB_DEPS)
    target_link_options(${name}_shared PRIVATE LINKER:--no-undefined)
  endif()
endfunction()

# Links every object of the library's own layers into Target, so that each
# class they register for form files is there even when Target names none
# of them (the fuzz targets read form files that may name any).
function(kx_link_whole_library target)
  set(opts "")
  foreach(layer ${KX_LAYERS})
    if(layer MATCHES "^kx_")
      list(APPEND opts "$<TARGET_FILE:${layer}>")
      target_link_libraries(${target} PRIVATE ${layer})
    endif()
  endforeach()
  target_link_options(${target} PRIVATE "LINKER:--whole-archive" ${opts} "LINKER:--no-whole-archive")
endfunction()
