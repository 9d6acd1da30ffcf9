# <build>/data/assets is a real folder: one link per top-level entry of the source assets/, and
# beside them the folders that artgen writes (Atlases/, Audio/). Generated files never land in
# the source tree. The links are refreshed at every configure, and a new top-level folder makes
# the build configure again.
set(KINDWATER_GENERATED_FOLDERS Atlases Audio)
# Sources of generated files, read by artgen only: the SVG pictures it rasterizes into atlases.
set(KINDWATER_SOURCE_ONLY_FOLDERS Art)
set(KINDWATER_SHIPPED_ASSETS ${KINDWATER_DATA_DIR}/assets)

# Older build folders linked the whole of assets/ here; removing the link leaves its target be.
if(IS_SYMLINK ${KINDWATER_SHIPPED_ASSETS})
  file(REMOVE ${KINDWATER_SHIPPED_ASSETS})
endif()
file(MAKE_DIRECTORY ${KINDWATER_SHIPPED_ASSETS})

file(GLOB _kw_source_entries LIST_DIRECTORIES true CONFIGURE_DEPENDS RELATIVE ${KINDWATER_ASSETS_DIR}
     ${KINDWATER_ASSETS_DIR}/*)
set(_kw_linked)
foreach(_entry IN LISTS _kw_source_entries)
  if(_entry MATCHES "^\\.")
    continue()
  endif()
  if(_entry IN_LIST KINDWATER_SOURCE_ONLY_FOLDERS)
    continue()
  endif()
  if(_entry IN_LIST KINDWATER_GENERATED_FOLDERS)
    message(WARNING "assets/${_entry} is made by artgen in the build; the source folder of that name is not shipped")
    continue()
  endif()
  list(APPEND _kw_linked ${_entry})
  set(_link ${KINDWATER_SHIPPED_ASSETS}/${_entry})
  set(_target ${KINDWATER_ASSETS_DIR}/${_entry})
  if(IS_SYMLINK ${_link})
    file(READ_SYMLINK ${_link} _current)
    if(_current STREQUAL _target)
      continue()
    endif()
  endif()
  if(IS_SYMLINK ${_link})
    file(REMOVE ${_link})
  elseif(EXISTS ${_link})
    file(REMOVE_RECURSE ${_link})
  endif()
  file(CREATE_LINK ${_target} ${_link} SYMBOLIC)
endforeach()
# Links to entries that left the source folder.
file(GLOB _kw_shipped_entries LIST_DIRECTORIES true RELATIVE ${KINDWATER_SHIPPED_ASSETS} ${KINDWATER_SHIPPED_ASSETS}/*)
foreach(_entry IN LISTS _kw_shipped_entries)
  if(IS_SYMLINK ${KINDWATER_SHIPPED_ASSETS}/${_entry} AND NOT _entry IN_LIST _kw_linked)
    file(REMOVE ${KINDWATER_SHIPPED_ASSETS}/${_entry})
  endif()
endforeach()

add_subdirectory(${CMAKE_SOURCE_DIR}/tools ${CMAKE_BINARY_DIR}/tools)

# artgen reads the tables that name sprites and the SVG pictures under assets/Art; it runs again
# when they or the tool change (a new or removed SVG configures again, through the glob).
set(KINDWATER_GENERATED_STAMP ${CMAKE_BINARY_DIR}/generated-assets.stamp)
set(_kw_art_inputs)
foreach(_table ItemCfg MapCfg ChestCfg BuffCfg SpeciesCfg)
  list(APPEND _kw_art_inputs ${KINDWATER_ASSETS_DIR}/Config/${_table}.txt)
endforeach()
file(GLOB_RECURSE _kw_svg_sources CONFIGURE_DEPENDS ${KINDWATER_ASSETS_DIR}/Art/*.svg)
list(APPEND _kw_art_inputs ${_kw_svg_sources})
add_custom_command(
  OUTPUT ${KINDWATER_GENERATED_STAMP}
  COMMAND artgen --assets ${KINDWATER_ASSETS_DIR} --out ${KINDWATER_SHIPPED_ASSETS}
  COMMAND ${CMAKE_COMMAND} -E touch ${KINDWATER_GENERATED_STAMP}
  DEPENDS artgen ${_kw_art_inputs}
  COMMENT "Drawing atlases and synthesizing sounds into ${KINDWATER_SHIPPED_ASSETS}")
add_custom_target(generated_assets ALL DEPENDS ${KINDWATER_GENERATED_STAMP})
