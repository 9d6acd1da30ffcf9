# Bundle mode reads <shipped data>/StreamingAssets/AssetBundles/. The shipped data of a build is
# <build>/data, whose assets/ is the source tree's folder; the bundles are rebuilt whenever an
# asset or the tool changes.
set(KINDWATER_SHIPPED_DATA ${CMAKE_BINARY_DIR}/data)
set(KINDWATER_BUNDLE_DIR ${KINDWATER_SHIPPED_DATA}/StreamingAssets/AssetBundles)
file(MAKE_DIRECTORY ${KINDWATER_SHIPPED_DATA})
if(NOT EXISTS ${KINDWATER_SHIPPED_DATA}/assets)
  file(CREATE_LINK ${KINDWATER_ASSETS_DIR} ${KINDWATER_SHIPPED_DATA}/assets SYMBOLIC)
endif()

file(GLOB_RECURSE KINDWATER_ASSET_FILES CONFIGURE_DEPENDS ${KINDWATER_ASSETS_DIR}/*)
set(KINDWATER_BUNDLE_STAMP ${CMAKE_BINARY_DIR}/asset-bundles.stamp)
add_custom_command(
  OUTPUT ${KINDWATER_BUNDLE_STAMP}
  COMMAND kindwater-tool bundle --assets ${KINDWATER_ASSETS_DIR} --out ${KINDWATER_BUNDLE_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${KINDWATER_BUNDLE_STAMP}
  DEPENDS kindwater-tool ${KINDWATER_ASSET_FILES}
  COMMENT "Building asset bundles into ${KINDWATER_BUNDLE_DIR}")
add_custom_target(asset_bundles ALL DEPENDS ${KINDWATER_BUNDLE_STAMP})
