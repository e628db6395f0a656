# Editing on a full table: the nearest planet of a measuring move (grid and full scan),
# one dragging step of 100 selected planets with the repaint, and the undo history's memory.
if(TARGET orvandel_gui AND TARGET benchmark::benchmark)
  add_executable(bench_editing ${CMAKE_CURRENT_LIST_DIR}/EditingBench.cpp)
  target_link_libraries(bench_editing PRIVATE orvandel_gui benchmark::benchmark)
endif()
