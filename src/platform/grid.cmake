# The grid control and the form-control adapters.
velm_library_from(velm_platform_grid "" velm_platform_core Qt6::Widgets)
