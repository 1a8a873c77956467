# Output surfaces, picture box and printer.
set(_draw_src
  ${CMAKE_CURRENT_SOURCE_DIR}/Surface.cpp ${CMAKE_CURRENT_SOURCE_DIR}/Surface.h
  ${CMAKE_CURRENT_SOURCE_DIR}/PainterSurface.cpp ${CMAKE_CURRENT_SOURCE_DIR}/PainterSurface.h
  ${CMAKE_CURRENT_SOURCE_DIR}/RecordingSurface.cpp ${CMAKE_CURRENT_SOURCE_DIR}/RecordingSurface.h
  ${CMAKE_CURRENT_SOURCE_DIR}/PictureBox.cpp ${CMAKE_CURRENT_SOURCE_DIR}/PictureBox.h
  ${CMAKE_CURRENT_SOURCE_DIR}/Printer.cpp ${CMAKE_CURRENT_SOURCE_DIR}/Printer.h)
velm_library_from(velm_platform_draw "${_draw_src}" velm_platform_core Qt6::Widgets Qt6::PrintSupport)
