# sketchory_warnings: the warning set every target of ours compiles with.
add_library(sketchory_warnings INTERFACE)
target_compile_options(sketchory_warnings INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)

# sketchory_layer(NAME DIR DEPS... [PRIVATE DEPS...]): one static library per layer
# folder, from every source file under it, so adding a file needs no edit here. DEPS after
# PRIVATE are the library's own (their include paths reach no dependant). A folder with no
# sources yet becomes an interface library so dependants can already name it.
function(sketchory_layer name dir)
  cmake_parse_arguments(PARSE_ARGV 2 layer "" "" "PRIVATE")
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE sketchory_warnings ${layer_PRIVATE} PUBLIC ${layer_UNPARSED_ARGUMENTS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${layer_UNPARSED_ARGUMENTS})
  endif()
endfunction()
