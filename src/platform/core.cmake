# Values, errors, boxes, locale, settings, files and the small system services.
set(_core_files
  Variant.cpp Variant.h VbError.cpp VbError.h Prompter.h
  LocaleInfo.cpp LocaleInfo.h NumberFormat.cpp NumberFormat.h
  QtPrompter.cpp QtPrompter.h ScriptedPrompter.cpp ScriptedPrompter.h
  Settings.cpp Settings.h FileOps.cpp FileOps.h UserInfo.cpp UserInfo.h
  Pauser.cpp Pauser.h ProcessStarter.cpp ProcessStarter.h
  MousePointer.cpp MousePointer.h DoEvents.cpp DoEvents.h Twips.h LININT.h
  StatusBar.cpp StatusBar.h)
list(TRANSFORM _core_files PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
velm_library_from(velm_platform_core "${_core_files}"
  Qt6::Core Qt6::Gui Qt6::Widgets)
