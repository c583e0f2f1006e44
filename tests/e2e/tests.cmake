# The program itself, driven headless through a pipe and by script files.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  foreach(case piped script_file event_log dump_store_empty bad_options tour monkey gate)
    add_test(NAME e2e_driver_${case}
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/check_driver.py
                     $<TARGET_FILE:shellbright> ${CMAKE_CURRENT_BINARY_DIR}/e2e/${case} ${case})
    set_tests_properties(e2e_driver_${case} PROPERTIES TIMEOUT 300)
  endforeach()
endif()
