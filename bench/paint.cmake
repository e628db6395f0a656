# Repaint of the map view: 100,000 planets in a 1000 x 800 view, in each View mode.
if(TARGET orvandel_painting AND TARGET benchmark::benchmark)
  add_executable(bench_paint ${CMAKE_CURRENT_LIST_DIR}/PaintBench.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchMaps.h)
  target_link_libraries(bench_paint PRIVATE orvandel_painting benchmark::benchmark)
endif()
