# The program itself, driven headless through a pipe and by script files.
foreach(case piped script_file event_log frame_stats dump_store_empty bad_options tour monkey gate)
  shellbright_program_test(e2e_driver_${case} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/check_driver.py
                           ${CMAKE_CURRENT_BINARY_DIR}/e2e/${case} ${case})
endforeach()
