# The generated data set as the build, the installer and the page see it: the
# folders the game reads from its data folder and the menu icon.
# src/game/data_set.h names the same folders and the files in them for the
# game and the data generator, which checks at compile time that the two
# agree.
set(TORVEL_DATA_FOLDERS images sounds OCRAEXT_14 Arial_22)
set(TORVEL_DATA_ICON desktop/torvel-slots.png)
# The browser page's icons for an install, icon-SIZE.png in this folder.
set(TORVEL_PAGE_ICON_FOLDER page_icons)
set(TORVEL_PAGE_ICON_SIZES 192 512)
