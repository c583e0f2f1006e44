# The whole game played by touch through the real program, from the title back home.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME e2e_game_playthrough
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/check_game_playthrough.py
                   $<TARGET_FILE:shellbright> ${CMAKE_BINARY_DIR}/assets ${CMAKE_CURRENT_BINARY_DIR}/game_e2e
                   ${CMAKE_SOURCE_DIR}/tests/e2e/game_playthrough.script)
  set_tests_properties(e2e_game_playthrough PROPERTIES TIMEOUT 300)
endif()
