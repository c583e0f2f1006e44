# The program itself, driven headless through a pipe and by script files.
foreach(case piped script_file event_log frame_stats dump_store_empty bad_options tour monkey gate)
  shellbright_program_test(e2e_driver_${case} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/check_driver.py
                           ${CMAKE_CURRENT_BINARY_DIR}/e2e/${case} ${case})
endforeach()

# The tour at a frame scale of 2 against the tour at 1.
add_executable(compare_scaled_shots ${CMAKE_CURRENT_SOURCE_DIR}/e2e/compare_scaled_shots.cpp)
target_link_libraries(compare_scaled_shots PRIVATE engine)
shellbright_program_test(e2e_tour_at_scale_2 ${CMAKE_CURRENT_SOURCE_DIR}/e2e/check_scaled_tour.py
                         ${CMAKE_CURRENT_BINARY_DIR}/e2e/scaled_tour
                         $<TARGET_FILE:compare_scaled_shots>)
