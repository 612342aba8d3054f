# One interface target carries the compile settings shared by every target.
add_library(melvo_build_settings INTERFACE)
target_compile_features(melvo_build_settings INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
target_compile_options(melvo_build_settings INTERFACE -Wall -Wextra -Wpedantic)
if(MELVO_WERROR)
  target_compile_options(melvo_build_settings INTERFACE -Werror)
endif()
if(MELVO_SANITIZE)
  set(melvo_sanitizer_flags -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  # Applied globally so that test and benchmark helpers built from other
  # targets carry the same instrumentation.
  add_compile_options(${melvo_sanitizer_flags})
  add_link_options(-fsanitize=address,undefined)
endif()
