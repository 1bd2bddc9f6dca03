# Writes the maskable icon's drawing: the project's icon shrunk into the middle of a square of its
# own background, where a launcher's mask of any shape leaves it whole.
# cmake -DICON=wwanalyzer.svg -DOUTPUT=icon-maskable.svg -P maskable_icon.cmake
file(READ ${ICON} svg)
string(REGEX REPLACE "viewBox=\"0 0 128 128\">"
       "viewBox=\"-24 -24 176 176\"><rect x=\"-24\" y=\"-24\" width=\"176\" height=\"176\" fill=\"#1b3873\"/>"
       svg "${svg}")
string(REGEX REPLACE "width=\"128\" height=\"128\"" "width=\"512\" height=\"512\"" svg "${svg}")
file(WRITE ${OUTPUT} "${svg}")
