# Builds the game data (logo sheets, icons, sounds, fonts) into ${LOGOQUIZ_DATA_DIR} with
# assetgen, and installs it under ${LOGOQUIZ_INSTALL_DATADIR}.

if(NOT TARGET assetgen)
  message(FATAL_ERROR "assets/build.cmake needs the assetgen tool (tools/assetgen)")
endif()

set(LOGOQUIZ_ASSETS_DIR ${CMAKE_CURRENT_LIST_DIR})
set(LOGOQUIZ_CATALOGUE_DATA_DIR ${CMAKE_SOURCE_DIR}/catalogue/data)
set(LOGOQUIZ_FACTS_DIR ${CMAKE_SOURCE_DIR}/catalogue/facts)
set(LOGOQUIZ_CATEGORY_TABLE ${CMAKE_SOURCE_DIR}/catalogue/categories.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${LOGOQUIZ_CATEGORY_TABLE})
set(LOGOQUIZ_CONTACT_DIR ${CMAKE_BINARY_DIR}/contact)

# The fonts, from the one font list (fonts.json): the faces marked shipped are found here
# (Debian's fonts-noto-core) and copied into the data; the list itself is written out as a
# header, game/font_list.h, that the program hands to the engine.
set(LOGOQUIZ_FONT_LIST ${CMAKE_CURRENT_LIST_DIR}/fonts.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${LOGOQUIZ_FONT_LIST})
file(READ ${LOGOQUIZ_FONT_LIST} _font_json)
set(_noto_hints /usr/share/fonts/truetype/noto /usr/share/fonts/noto /usr/share/fonts/truetype)
set(LOGOQUIZ_FONTS)
set(_font_dirs_cpp)
string(JSON _count LENGTH "${_font_json}" dirs)
math(EXPR _last "${_count} - 1")
foreach(i RANGE ${_last})
  string(JSON _dir GET "${_font_json}" dirs ${i})
  string(APPEND _font_dirs_cpp "\"${_dir}\", ")
endforeach()
set(_font_families_cpp)
string(JSON _count LENGTH "${_font_json}" families)
math(EXPR _last "${_count} - 1")
foreach(i RANGE ${_last})
  string(JSON _name GET "${_font_json}" families ${i} name)
  string(JSON _faces LENGTH "${_font_json}" families ${i} faces)
  math(EXPR _last_face "${_faces} - 1")
  set(_faces_cpp)
  foreach(j RANGE ${_last_face})
    string(JSON _file GET "${_font_json}" families ${i} faces ${j} file)
    string(JSON _family GET "${_font_json}" families ${i} faces ${j} family)
    string(JSON _bold GET "${_font_json}" families ${i} faces ${j} bold)
    string(JSON _shipped ERROR_VARIABLE _no_shipped GET "${_font_json}" families ${i} faces ${j}
           shipped)
    if(_bold)
      set(_bold true)
    else()
      set(_bold false)
    endif()
    string(APPEND _faces_cpp "{\"${_file}\", \"${_family}\", ${_bold}}, ")
    get_filename_component(_stem ${_file} NAME_WE)
    string(REPLACE "-" "_" var "LOGOQUIZ_FONT_${_stem}")
    if(_shipped AND NOT _no_shipped)
      find_file(${var} ${_file} HINTS ${_noto_hints} PATH_SUFFIXES noto)
      if(NOT ${var})
        message(FATAL_ERROR "${_file} not found: install the Debian package fonts-noto-core "
                            "(apt-get install fonts-noto-core)")
      endif()
      if(NOT ${var} IN_LIST LOGOQUIZ_FONTS)
        list(APPEND LOGOQUIZ_FONTS ${${var}})
      endif()
    endif()
    # The primary face of a family, shipped, draws the tool's own texts.
    if(j EQUAL 0)
      if(NOT ${var})
        message(FATAL_ERROR "${_file}, the first face of \"${_name}\", must be shipped")
      endif()
      set(LOGOQUIZ_FONT_PRIMARY_${_name} ${${var}})
    endif()
  endforeach()
  string(APPEND _font_families_cpp "{\"${_name}\", {${_faces_cpp}}}, ")
endforeach()
file(CONFIGURE OUTPUT ${LOGOQUIZ_GENERATED_DIR}/game/font_list.h
     CONTENT "// Written by the build from assets/fonts.json: the labels' fonts.
#pragma once

#include \"engine/fonts.h\"

namespace game {

inline engine::FontList font_list() {
  return {{${_font_dirs_cpp}}, {${_font_families_cpp}}};
}

}  // namespace game
"
     @ONLY)
find_file(LOGOQUIZ_NOTO_COPYRIGHT copyright HINTS /usr/share/doc/fonts-noto-core NO_DEFAULT_PATH)
if(NOT LOGOQUIZ_NOTO_COPYRIGHT)
  message(FATAL_ERROR "The Noto fonts' licence text is missing: install the Debian package "
                      "fonts-noto-core")
endif()

# Every input, so that the data is rebuilt exactly when one changes. The globs are checked on
# each build, so a catalogue file or a maker's logo that appears later is picked up.
file(GLOB_RECURSE _asset_sources CONFIGURE_DEPENDS
  ${LOGOQUIZ_ASSETS_DIR}/icons/*.svg
  ${LOGOQUIZ_ASSETS_DIR}/splash/*.svg
  ${LOGOQUIZ_ASSETS_DIR}/cards/*.json
  ${LOGOQUIZ_ASSETS_DIR}/cards/flags/*.svg)
file(GLOB _catalogue_sources CONFIGURE_DEPENDS ${LOGOQUIZ_CATALOGUE_DATA_DIR}/*.json
  ${LOGOQUIZ_FACTS_DIR}/*.json)
list(APPEND _asset_sources ${LOGOQUIZ_ASSETS_DIR}/NOTICE ${LOGOQUIZ_ASSETS_DIR}/cards/NOTICE)

# The brand pack (packs/brands: the brands' marks, and the ready pictures its recipes make when
# tools/brandpack is there), built beside the data into packs/brands, apart from the free game.
# The game's own pictures are clue cards and emblems either way; with the pack the cards also
# keep apart from the pack's pictures.
set(LOGOQUIZ_BRAND_PACK_DIR ${CMAKE_SOURCE_DIR}/packs/brands)
set(_pack_args)
set(_pack_depends)
if(LOGOQUIZ_BRAND_PACK)
  file(GLOB _pack_sources CONFIGURE_DEPENDS ${LOGOQUIZ_BRAND_PACK_DIR}/marks/*.json
       ${LOGOQUIZ_BRAND_PACK_DIR}/marks/NOTICE* ${LOGOQUIZ_BRAND_PACK_DIR}/NOTICE)
  list(APPEND _asset_sources ${_pack_sources})
  list(APPEND _pack_args --pack-out ${LOGOQUIZ_DATA_DIR}/packs/brands
       --pack-marks ${LOGOQUIZ_BRAND_PACK_DIR}/marks --pack-version ${PROJECT_VERSION})
  if(EXISTS ${LOGOQUIZ_BRAND_PACK_DIR}/NOTICE)
    list(APPEND _pack_args --pack-notice ${LOGOQUIZ_BRAND_PACK_DIR}/NOTICE)
  endif()
  # The recipes' pictures, once their tool is part of the build: they win over the marks.
  if(TARGET brandpack_pictures AND LOGOQUIZ_BRANDPACK_PICTURES_DIR)
    list(APPEND _pack_args --pack-pictures ${LOGOQUIZ_BRANDPACK_PICTURES_DIR})
    list(APPEND _pack_depends brandpack_pictures ${LOGOQUIZ_BRANDPACK_PICTURES_DIR}/report.json)
  endif()
endif()
# The list of inputs as a file that changes only when the list does: removing a maker's logo
# then rebuilds the data too, which a newer stamp would otherwise hide.
list(SORT _asset_sources)
list(JOIN _asset_sources "\n" _asset_list)
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/assetgen-inputs.txt CONTENT "${_asset_list}\n")

# What the tool writes, for `ninja clean` and for anything that depends on single files.
# The sheets of each category come from the category table (its picture name and level count)
# and the sheet size of the game's constants.
file(STRINGS ${CMAKE_SOURCE_DIR}/catalogue/constants.h _per_set REGEX "kLevelsPerSet = [0-9]+;")
file(STRINGS ${CMAKE_SOURCE_DIR}/catalogue/constants.h _sets REGEX "kSetsPerSheet = [0-9]+;")
string(REGEX MATCH "[0-9]+" _per_set "${_per_set}")
string(REGEX MATCH "[0-9]+" _sets "${_sets}")
if(NOT _per_set OR NOT _sets)
  message(FATAL_ERROR "catalogue/constants.h: kLevelsPerSet or kSetsPerSheet not found")
endif()
math(EXPR LOGOQUIZ_SHEET_SIZE "${_per_set} * ${_sets}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_SOURCE_DIR}/catalogue/constants.h)
file(READ ${LOGOQUIZ_CATEGORY_TABLE} _category_table)
string(JSON _category_count LENGTH "${_category_table}")
math(EXPR _last_category "${_category_count} - 1")
set(LOGOQUIZ_SHEETS LogoGmsIcons OtherGamesIcons)
# Each sheet's picture files: X.webp, or for a full-size sheet of more than one row of ten
# pictures, one band a row (X.band0.webp, ...; tools/assetgen/logos.h).
set(LOGOQUIZ_SHEET_PICTURES)
foreach(i RANGE ${_last_category})
  string(JSON pic GET "${_category_table}" ${i} picture)
  string(JSON levels GET "${_category_table}" ${i} levels)
  math(EXPR sheets "(${levels} + ${LOGOQUIZ_SHEET_SIZE} - 1) / ${LOGOQUIZ_SHEET_SIZE}")
  foreach(n RANGE 1 ${sheets})
    list(APPEND LOGOQUIZ_SHEETS ${pic}LogoQstn${n} ${pic}LogoAns${n}
         ${pic}LogoQstn${n}_Thumb ${pic}LogoAns${n}_Thumb)
    math(EXPR _in_sheet "${levels} - (${n} - 1) * ${LOGOQUIZ_SHEET_SIZE}")
    if(_in_sheet GREATER ${LOGOQUIZ_SHEET_SIZE})
      set(_in_sheet ${LOGOQUIZ_SHEET_SIZE})
    endif()
    math(EXPR _rows "(${_in_sheet} + 9) / 10")
    foreach(kind Qstn Ans)
      if(_rows GREATER 1)
        math(EXPR _last_band "${_rows} - 1")
        foreach(band RANGE ${_last_band})
          list(APPEND LOGOQUIZ_SHEET_PICTURES ${pic}Logo${kind}${n}.band${band}.webp)
        endforeach()
      else()
        list(APPEND LOGOQUIZ_SHEET_PICTURES ${pic}Logo${kind}${n}.webp)
      endif()
      list(APPEND LOGOQUIZ_SHEET_PICTURES ${pic}Logo${kind}${n}_Thumb.webp)
    endforeach()
  endforeach()
  list(APPEND _contact_sheets ${LOGOQUIZ_CONTACT_DIR}/${pic}.png ${LOGOQUIZ_CONTACT_DIR}/${pic}.json)
endforeach()
set(_outputs)
list(APPEND LOGOQUIZ_SHEET_PICTURES LogoGmsIcons.webp OtherGamesIcons.webp)
foreach(sheet IN LISTS LOGOQUIZ_SHEETS)
  list(APPEND _outputs ${LOGOQUIZ_DATA_DIR}/${sheet}.json)
endforeach()
foreach(picture IN LISTS LOGOQUIZ_SHEET_PICTURES)
  list(APPEND _outputs ${LOGOQUIZ_DATA_DIR}/${picture})
endforeach()
set(LOGOQUIZ_SOUNDS Tk_Wimbler_Bkgnd_Music Tk_Wimbler_TapSound TkWimbler_TreeGrowSound
  TkWimbler_FailSound TkWimbler_CmpltdSound Tk_Wimbler_ShootSound)
foreach(sound IN LISTS LOGOQUIZ_SOUNDS)
  list(APPEND _outputs ${LOGOQUIZ_DATA_DIR}/Sounds/${sound}.wav)
endforeach()
file(GLOB _button_icons CONFIGURE_DEPENDS ${LOGOQUIZ_ASSETS_DIR}/icons/*.svg)
foreach(svg IN LISTS _button_icons)
  get_filename_component(stem ${svg} NAME_WE)
  if(NOT stem STREQUAL "app_icon")
    list(APPEND _outputs ${LOGOQUIZ_DATA_DIR}/Icons/${stem}.webp)
  endif()
endforeach()
list(APPEND _outputs
  ${LOGOQUIZ_DATA_DIR}/Splash/studio_logo.webp
  ${LOGOQUIZ_DATA_DIR}/Icons/emblem.webp
  ${LOGOQUIZ_DATA_DIR}/icons/logoquiz.png
  ${LOGOQUIZ_DATA_DIR}/icons/logoquiz-256.png
  ${LOGOQUIZ_DATA_DIR}/icons/logoquiz-128.png
  ${LOGOQUIZ_DATA_DIR}/icons/logoquiz-64.png
  ${LOGOQUIZ_DATA_DIR}/icons/logoquiz-48.png
  ${LOGOQUIZ_DATA_DIR}/fonts/LICENSE-OFL.txt
  ${LOGOQUIZ_DATA_DIR}/NOTICE)
foreach(font IN LISTS LOGOQUIZ_FONTS)
  get_filename_component(name ${font} NAME)
  list(APPEND _outputs ${LOGOQUIZ_DATA_DIR}/fonts/${name})
endforeach()

set(_font_args)
foreach(font IN LISTS LOGOQUIZ_FONTS)
  list(APPEND _font_args --font ${font})
endforeach()

# The sheets are lossless WebP: 9 makes them smallest (what is installed), 6 writes them in a
# fraction of the time at some 30 % more bytes, for the development presets.
set(LOGOQUIZ_SHEET_EFFORT 9 CACHE STRING "How hard the sheets' WebP encoder works, 0 to 9")
set(_stamp ${CMAKE_CURRENT_BINARY_DIR}/assetgen.stamp)
add_custom_command(
  OUTPUT ${_stamp}
  BYPRODUCTS ${_outputs} ${_contact_sheets}
  COMMAND assetgen
    --assets ${LOGOQUIZ_ASSETS_DIR}
    --catalogue ${LOGOQUIZ_CATALOGUE_DATA_DIR}
    --categories ${LOGOQUIZ_CATEGORY_TABLE}
    --facts ${LOGOQUIZ_FACTS_DIR}
    --out ${LOGOQUIZ_DATA_DIR}
    --contact ${LOGOQUIZ_CONTACT_DIR}
    --font-regular ${LOGOQUIZ_FONT_PRIMARY_sans}
    --font-bold ${LOGOQUIZ_FONT_PRIMARY_sans-bold}
    ${_font_args}
    --ofl ${LOGOQUIZ_NOTO_COPYRIGHT}
    --sheet-effort ${LOGOQUIZ_SHEET_EFFORT}
    ${_pack_args}
    --stamp ${_stamp}
  DEPENDS assetgen ${_asset_sources} ${_catalogue_sources} ${LOGOQUIZ_CATEGORY_TABLE}
          ${LOGOQUIZ_FONTS}
          ${CMAKE_CURRENT_BINARY_DIR}/assetgen-inputs.txt
          ${LOGOQUIZ_NOTO_COPYRIGHT} ${_pack_depends}
  COMMENT "Building game data (logo sheets, icons, sounds, fonts) and the brand pack"
  VERBATIM)
add_custom_target(assets ALL DEPENDS ${_stamp})

# The data folder as the engine's resource loader reads it.
install(DIRECTORY ${LOGOQUIZ_DATA_DIR}/Icons ${LOGOQUIZ_DATA_DIR}/Splash
                  ${LOGOQUIZ_DATA_DIR}/Sounds
        DESTINATION ${LOGOQUIZ_INSTALL_DATADIR})
# The app icon is installed once, under icons/hicolor (packaging.cmake): the picture the menus
# show of it is a link there, and the window's icon is read there (app/main.cpp).
file(RELATIVE_PATH _icon_link
     ${CMAKE_INSTALL_PREFIX}/${LOGOQUIZ_INSTALL_DATADIR}/icons
     ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps/logoquiz.png)
install(CODE "
  set(_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${LOGOQUIZ_INSTALL_DATADIR}/icons\")
  file(MAKE_DIRECTORY \"\${_dir}\")
  file(CREATE_LINK \"${_icon_link}\" \"\${_dir}/logoquiz-256.png\" SYMBOLIC)")
# Without the copies, the game reads the system's Noto fonts (Debian's fonts-noto-core).
if(LOGOQUIZ_INSTALL_FONTS)
  install(DIRECTORY ${LOGOQUIZ_DATA_DIR}/fonts DESTINATION ${LOGOQUIZ_INSTALL_DATADIR})
endif()
set(_sheet_files)
foreach(sheet IN LISTS LOGOQUIZ_SHEETS)
  list(APPEND _sheet_files ${LOGOQUIZ_DATA_DIR}/${sheet}.json)
endforeach()
foreach(picture IN LISTS LOGOQUIZ_SHEET_PICTURES)
  list(APPEND _sheet_files ${LOGOQUIZ_DATA_DIR}/${picture})
endforeach()
install(FILES ${_sheet_files} ${LOGOQUIZ_DATA_DIR}/NOTICE DESTINATION ${LOGOQUIZ_INSTALL_DATADIR})
# The notice of every source and licence, where a package's documents go.
install(FILES ${LOGOQUIZ_DATA_DIR}/NOTICE DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The brand pack beside the data, only in a build that makes it.
if(LOGOQUIZ_BRAND_PACK)
  install(DIRECTORY ${LOGOQUIZ_DATA_DIR}/packs/brands DESTINATION ${LOGOQUIZ_INSTALL_DATADIR}/packs)
endif()
