# Picture files: BMP written by hand, JPEG through libjpeg's C API, PNG through Qt.
target_sources(kvarelon_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/image_writers.cpp ${CMAKE_CURRENT_LIST_DIR}/image_writers.h)
target_link_libraries(kvarelon_platform PRIVATE JPEG::JPEG)
