# The definitions editor's working copy at the list limit, the template listing and store, a
# padded settings file and the production name table.
add_executable(bench_settings ${CMAKE_CURRENT_LIST_DIR}/SettingsBench.cpp)
target_link_libraries(bench_settings PRIVATE orvandel_core benchmark::benchmark)
