# The characters a folder's path cannot keep in the path of a file:// URL, each with its
# escape, '%' first: they would end or change the path. The link files' URLs point into the
# install folder with them escaped (cmake/FillInstallFolder.cmake on Linux, the installer on
# Windows).
set(LUMIVANE_URL_ESCAPES "%=%25" " =%20" "#=%23" "?=%3F")
