# Cross-compiles for Linux on another processor with Debian's GNU cross toolchains and runs the
# results under qemu's user-mode emulator; FLOWSHOP_ARCH names the Debian architecture.

# One architecture a line, comments aside: the Debian name, the GNU triple and qemu's name for the
# processor. .ci/run reads the same file.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/architectures.txt" FlowshopArchitectures REGEX "^[^#]")

# CMake's compiler checks read this file again in a fresh project: hand them the name too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES FLOWSHOP_ARCH)
set(FlowshopTriple "")
set(FlowshopNames "")
foreach(Entry IN LISTS FlowshopArchitectures)
  string(REGEX REPLACE "[ \t]+" ";" Fields "${Entry}")
  list(LENGTH Fields FieldCount)
  if(NOT FieldCount EQUAL 3)
    message(FATAL_ERROR "cmake/architectures.txt: '${Entry}' is not a name, a triple and a processor")
  endif()
  list(GET Fields 0 Name)
  string(APPEND FlowshopNames " ${Name}")
  if(Name STREQUAL "${FLOWSHOP_ARCH}")
    list(GET Fields 1 FlowshopTriple)
    list(GET Fields 2 FlowshopQemu)
  endif()
endforeach()
if(FlowshopTriple STREQUAL "")
  message(FATAL_ERROR "FLOWSHOP_ARCH is '${FLOWSHOP_ARCH}'; cmake/architectures.txt knows:${FlowshopNames}")
endif()

set(CMAKE_SYSTEM_NAME Linux)
# The processor as the triple names it (aarch64, arm, i686, ...), as dpkg-architecture does.
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR "${FlowshopTriple}")
set(CMAKE_C_COMPILER ${FlowshopTriple}-gcc)
set(CMAKE_CXX_COMPILER ${FlowshopTriple}-g++)
# The package's executable is stripped by the target's own binutils.
set(CMAKE_STRIP ${FlowshopTriple}-strip CACHE FILEPATH "strip for ${FLOWSHOP_ARCH}")
set(CMAKE_FIND_ROOT_PATH /usr/${FlowshopTriple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# -L: where a dynamically linked test program finds the target's loader and libraries.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${FlowshopQemu}-static -L /usr/${FlowshopTriple})
# CPack would otherwise ask dpkg for the build machine's architecture.
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${FLOWSHOP_ARCH})
