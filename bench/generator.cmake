# Generation speed and quality: Internal.dll filling 100,000 planets for 10,000 races,
# beside a fill of the same records with unconstrained random positions.
add_executable(generator_bench ${CMAKE_CURRENT_LIST_DIR}/GeneratorBench.cpp
  ${PROJECT_SOURCE_DIR}/tests/generation/MapFairness.cpp)
target_include_directories(generator_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/generation)
target_link_libraries(generator_bench PRIVATE orvandel_core benchmark::benchmark)
add_dependencies(generator_bench orvandel_internal)
target_compile_definitions(generator_bench PRIVATE ORVANDEL_APPDIR="${ORVANDEL_APPDIR}/")
