# The spa played through by finger strokes from the title to the makeup.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME e2e_spa_playthrough
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/check_spa_playthrough.py
                   $<TARGET_FILE:shellbright> ${CMAKE_BINARY_DIR}/assets ${CMAKE_CURRENT_BINARY_DIR}/spa_e2e
                   ${CMAKE_SOURCE_DIR}/tests/e2e/spa_playthrough.script)
  set_tests_properties(e2e_spa_playthrough PROPERTIES TIMEOUT 300)
endif()
