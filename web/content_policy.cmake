# The page's Content-Security-Policy: the page's own files, the WebAssembly compile, and of the
# inline scripts and style sheets only those the build put in, each allowed by the SHA-256 of its
# text, so that a script or style a label, a link or an imported file might smuggle in never runs.
# frame-ancestors is left out: a browser ignores it in a <meta> (and says so on the console); the
# hosting section of the README gives it as a header, where it keeps the page out of other
# sites' frames.

set(Base64Letters "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")

# The base64 form of the bytes that `hex` spells, as a policy's hash source writes them.
function(hex_to_base64 var hex)
  string(LENGTH "${hex}" digits)
  set(out "")
  set(at 0)
  while(at LESS digits)
    # A group of 1 to 3 bytes, padded with zero bytes to one 24-bit number of 4 letters.
    string(SUBSTRING "${hex}" ${at} 6 group)
    string(LENGTH "${group}" group_digits)
    math(EXPR bytes "${group_digits} / 2")
    string(SUBSTRING "${group}000000" 0 6 group)
    math(EXPR value "0x${group}")
    set(letters "")
    foreach(shift 18 12 6 0)
      math(EXPR index "(${value} >> ${shift}) & 63")
      string(SUBSTRING "${Base64Letters}" ${index} 1 letter)
      string(APPEND letters "${letter}")
    endforeach()
    # The letters past the group's bytes are written as padding.
    math(EXPR kept "${bytes} + 1")
    string(SUBSTRING "${letters}" 0 ${kept} letters)
    string(SUBSTRING "${letters}===" 0 4 letters)
    string(APPEND out "${letters}")
    math(EXPR at "${at} + 6")
  endwhile()
  set(${var} "${out}" PARENT_SCOPE)
endfunction()

# The hash sources ('sha256-…') of the text of every <tag> element in `page`, in page order.
function(inline_hashes var page tag)
  set(hashes "")
  set(rest "${page}")
  string(LENGTH "<${tag}>" open_length)
  string(FIND "${rest}" "<${tag}>" start)
  while(NOT start EQUAL -1)
    math(EXPR start "${start} + ${open_length}")
    string(SUBSTRING "${rest}" ${start} -1 rest)
    string(FIND "${rest}" "</${tag}>" end)
    if(end EQUAL -1)
      message(FATAL_ERROR "the page has a <${tag}> without its end tag")
    endif()
    string(SUBSTRING "${rest}" 0 ${end} text)
    string(SUBSTRING "${rest}" ${end} -1 rest)
    string(SHA256 hex "${text}")
    hex_to_base64(base64 "${hex}")
    string(APPEND hashes " 'sha256-${base64}'")
    string(FIND "${rest}" "<${tag}>" start)
  endwhile()
  set(${var} "${hashes}" PARENT_SCOPE)
endfunction()

# The policy for `page`, with the inline scripts and style sheets it holds.
function(content_policy var page)
  inline_hashes(scripts "${page}" script)
  inline_hashes(styles "${page}" style)
  set(directives
      "default-src 'self'"
      "script-src 'self' 'wasm-unsafe-eval'${scripts}"
      "style-src 'self'${styles}"
      "img-src 'self'"
      "object-src 'none'"
      "base-uri 'none'"
      "form-action 'none'")
  list(JOIN directives "; " policy)
  set(${var} "${policy}" PARENT_SCOPE)
endfunction()
