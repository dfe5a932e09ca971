# A layer is a static library of sources: a whole folder, or the files of a
# folder that match a pattern (`src/graphics/kxeffbmp*.cpp`). A folder layer
# leaves out the files that a layer declared before it already holds, so a
# folder can give its lower-level files to a layer of their own. Sources are
# globbed so that adding a unit needs no edit here.
set(KX_LAYERS "" CACHE INTERNAL "")
set_property(GLOBAL PROPERTY KX_CLAIMED_SOURCES "")

function(kx_add_layer name dir)
  if(dir MATCHES "\\.cpp$")
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir})
  else()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  endif()
  list(FILTER srcs EXCLUDE REGEX "/x11/")
  get_property(claimed GLOBAL PROPERTY KX_CLAIMED_SOURCES)
  if(claimed AND srcs)
    list(REMOVE_ITEM srcs ${claimed})
  endif()
  set_property(GLOBAL APPEND PROPERTY KX_CLAIMED_SOURCES ${srcs})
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

# libkxskin.a holds every layer, so that an application links one library.
function(kx_combine_archive name)
  set(out ${CMAKE_BINARY_DIR}/lib${name}.a)
  set(mri ${CMAKE_BINARY_DIR}/${name}.mri)
  set(script "CREATE ${out}\n")
  set(deps "")
  foreach(layer ${KX_LAYERS})
    string(APPEND script "ADDLIB $<TARGET_FILE:${layer}>\n")
    list(APPEND deps ${layer})
  endforeach()
  string(APPEND script "SAVE\nEND\n")
  file(GENERATE OUTPUT ${mri} CONTENT "${script}")
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${out}
    COMMAND ${CMAKE_AR} -M < ${mri}
    DEPENDS ${deps} ${mri}
    COMMENT "Combining layers into lib${name}.a")
  add_custom_target(${name}_archive ALL DEPENDS ${out})
  set(KX_ARCHIVE ${out} CACHE INTERNAL "")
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
