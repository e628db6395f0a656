# The desktop program (placeholder until the main window exists).
add_executable(orvandel src/main.cpp)
target_link_libraries(orvandel PRIVATE orvandel_core Qt6::Widgets)
set_target_properties(orvandel PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ORVANDEL_APPDIR})
