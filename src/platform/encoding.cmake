# Windows-1251 text: the list file and every text the program stores are in this code page.
target_sources(kvarelon_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/cp1251.cpp ${CMAKE_CURRENT_LIST_DIR}/cp1251.h)
