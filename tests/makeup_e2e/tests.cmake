# The spa and the makeup played by touch through the real program, to the dress-up.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME e2e_makeup_playthrough
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/check_makeup_playthrough.py
                   $<TARGET_FILE:shellbright> ${CMAKE_BINARY_DIR}/assets ${CMAKE_CURRENT_BINARY_DIR}/makeup_e2e
                   ${CMAKE_SOURCE_DIR}/tests/e2e/makeup_playthrough.script)
  set_tests_properties(e2e_makeup_playthrough PROPERTIES TIMEOUT 300)
endif()
