# The bytes of a file as the body of a C++ byte array ("0x12,0x34,...") and
# its size; an empty file gives one 0 so that the array stays legal.
function(kx_byte_array file outBytes outSize)
  file(READ "${file}" hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  if(size EQUAL 0)
    set(bytes "0")
  endif()
  set(${outBytes} "${bytes}" PARENT_SCOPE)
  set(${outSize} "${size}" PARENT_SCOPE)
endfunction()
