# The real game killed around its store writes; `kill_store.py --kills 1000 --anytime` is the long run.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME kill_store_quick
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/kill/kill_store.py
                   $<TARGET_FILE:shellbright> ${CMAKE_CURRENT_BINARY_DIR}/kill/quick --kills 20)
  set_tests_properties(kill_store_quick PROPERTIES TIMEOUT 300)
endif()
