# Compile options shared by every target of ours.

# Our own warnings; outside headers are included as system headers.
set(QEL_WARNINGS -Wall -Wextra)

# Source locations name files relative to their source root (the engine's,
# the game's, the platform's), never the build machine's absolute path.
# GCC and clang let the last matching map win, so the general one comes first.
add_compile_options(
  "-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/="
  "-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/src/QelSDK/="
  "-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/src/game/="
  "-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/src/platform/=platform/")

if(QEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(QEL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "The fuzz targets need clang (CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined
                      -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
endif()

# Adds our warnings to a target of ours.
function(qel_warnings target)
  target_compile_options(${target} PRIVATE ${QEL_WARNINGS})
endfunction()
