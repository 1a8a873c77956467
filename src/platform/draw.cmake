# Output surfaces, picture box and printer.
velm_library_from(velm_platform_draw "" velm_platform_core Qt6::Widgets Qt6::PrintSupport)
