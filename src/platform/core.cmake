# Values, errors, boxes, locale, settings, files and the small system services.
velm_library_from(velm_platform_core "${CMAKE_CURRENT_SOURCE_DIR}/Variant.cpp;${CMAKE_CURRENT_SOURCE_DIR}/Variant.h;${CMAKE_CURRENT_SOURCE_DIR}/VbError.cpp;${CMAKE_CURRENT_SOURCE_DIR}/VbError.h;${CMAKE_CURRENT_SOURCE_DIR}/Prompter.h"
  Qt6::Core Qt6::Gui Qt6::Widgets)
