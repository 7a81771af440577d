__turbopack_load_page_chunks__("/overlay", [
  "static/chunks/1n-ri_o9myklg.js",
  "static/chunks/41xem4mb49qze.js",
  "static/chunks/0_qxdj8fnvvmc.js",
  "static/chunks/2tgx6g1_ch7_j.js",
  "static/chunks/0ikaeuii6clp8.js",
  "static/chunks/turbopack-3krdl1tdl-209.js"
])
