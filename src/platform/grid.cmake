# The grid control and the form-control adapters.
set(_grid_files
  VbKeys ControlError FlexGrid FlexGridTable FlexGridDelegate
  CheckBoxControl OptionButtonControl LabelControl TextBoxControl ListBoxControl ComboBoxControl)
set(_grid_src "")
foreach(_f ${_grid_files})
  foreach(_ext cpp h)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_f}.${_ext})
      list(APPEND _grid_src ${CMAKE_CURRENT_SOURCE_DIR}/${_f}.${_ext})
    endif()
  endforeach()
endforeach()
velm_library_from(velm_platform_grid "${_grid_src}" velm_platform_core Qt6::Widgets)
