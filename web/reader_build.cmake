# Writes the reader's build token: the first 16 hex digits of the SHA-256 of the files the
# reader's module, worker and part of the page are made of, as a JSON string that the bundles
# import ('ww-reader-build').
# cmake -DOUTPUT=reader_build.json -DINPUTS="a;b;c" -P reader_build.cmake
set(content "")
foreach(input IN LISTS INPUTS)
  file(SHA256 ${input} hash)
  string(APPEND content "${hash}")
endforeach()
string(SHA256 combined "${content}")
string(SUBSTRING "${combined}" 0 16 token)
file(WRITE ${OUTPUT} "\"${token}\"\n")
