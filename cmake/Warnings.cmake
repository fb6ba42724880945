# sketchory_warnings: the warning set every target of ours compiles with.
add_library(sketchory_warnings INTERFACE)
target_compile_options(sketchory_warnings INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)

# sketchory_layer(NAME DIR DEPS...): one static library per layer folder, from every
# source file under it, so adding a file needs no edit here. A folder with no sources
# yet becomes an interface library so dependants can already name it.
function(sketchory_layer name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE sketchory_warnings PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()
